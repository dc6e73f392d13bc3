/*
 * Lets a user type what a batch consumed and hands the positive quantities to the local writer.
 * The constructor lays out the widgets and leaves loading to the event loop; the load then walks
 * the planned lines and has the material list add their rows. Saving reads the fields back from
 * that same list, stops at the first unreadable one, and closes the sheet once the write has
 * succeeded. Loading and saving are coroutines on a widget that can be destroyed while they wait,
 * so both test a QPointer before they touch members again.
 */
#include "ui/ecrans/production/FeuilleConsommation.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "domaine/Erreurs.h"
#include "domaine/Format.h"
#include "domaine/SaisieLot.h"
#include "donnees/base/Base.h"
#include "donnees/requetes/RequetesProduction.h"
#include "donnees/session/Session.h"
#include "donnees/sync/EcrituresLocales.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/MessageErreur.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/production/ListeMatieres.h"
#include "ui/ecrans/production/StatutLot.h"
#include "ui/ecrans/production/TextesProduction.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Couleurs.h"
#include "ui/theme/Style.h"
#include "ui/widgets/ActionOccupee.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/BoutonDegrade.h"
#include "ui/widgets/CadreFeuille.h"
#include "ui/widgets/ChampTexte.h"
#include "ui/widgets/OutilsEcran.h"

using nlohmann::ordered_json;

// The initialisers depend on the declaration order in the class: m_contenu must exist before the
// widgets parented to it, and the list reads m_lot.agenceId because the `lot` argument has been
// moved from by then. The list gets an empty currency, as its consumption rows have no price
// field.
FeuilleConsommation::FeuilleConsommation(
    Fournisseurs &fournisseurs, Lot lot, std::vector<ordered_json> lignesPrevues, QWidget *parent)
    : Traduisible(parent)
    , m_fournisseurs(fournisseurs)
    , m_lot(std::move(lot))
    , m_lignesPrevues(std::move(lignesPrevues))
    , m_contenu(new QWidget)
    , m_cadre(new CadreFeuille(QString(), m_contenu, this))
    , m_chargement(new QLabel(m_contenu))
    , m_liste(
          new ListeMatieres(fournisseurs, ListeMatieres::Saisie::Consommation, QString(), m_lot.agenceId, m_contenu))
    , m_ajouter(new Bouton(Bouton::Style::Texte, QString(), m_contenu))
    , m_erreur(new QLabel(m_contenu))
    , m_valider(new BoutonDegrade(
          couleursEntreprise(fournisseurs.sessionProvider().entreprise()), QString(), [this] { valider(); }))
{
    setObjectName(QStringLiteral("feuilleConsommation"));
    m_chargement->setObjectName(QStringLiteral("chargement"));
    m_chargement->setText(QStringLiteral("…"));
    m_chargement->setAlignment(Qt::AlignCenter);
    m_liste->setObjectName(QStringLiteral("lignesConsommation"));
    m_ajouter->setObjectName(QStringLiteral("ajouterMatieres"));
    m_ajouter->definirIcone(QStringLiteral("add"));
    m_erreur->setObjectName(QStringLiteral("erreurConsommation"));
    m_erreur->setWordWrap(true);
    m_erreur->hide();
    m_valider->setObjectName(QStringLiteral("validerConsommation"));
    m_cadre->titre()->setFont(police(font(), Typo::GrandTitre, QFont::ExtraBold));

    auto *colonne = new QVBoxLayout(m_contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(Espace::m);
    colonne->addWidget(m_chargement);
    colonne->addWidget(m_liste);
    colonne->addWidget(m_ajouter, 0, Qt::AlignLeft);
    colonne->addWidget(m_erreur);
    colonne->addStretch(1);
    m_cadre->definirPied(m_valider);

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(m_cadre);

    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    connect(m_ajouter, &Bouton::clicked, this, [this] { plus(); });
    rafraichir();
    // Once the sheet exists: its planned materials.
    QTimer::singleShot(0, this, [this] { charger(); });
}

FeuilleConsommation::~FeuilleConsommation() = default;

// True once charger() has walked all the planned lines, which does not mean that each of them got
// a row.
bool FeuilleConsommation::charge() const
{
    return m_charge;
}

bool FeuilleConsommation::occupe() const
{
    return m_occupe;
}

QStringList FeuilleConsommation::articles() const
{
    return m_liste->articles();
}

std::optional<QString> FeuilleConsommation::erreur() const
{
    return m_texteErreur;
}

void FeuilleConsommation::changeEvent(QEvent *evenement)
{
    Traduisible::changeEvent(evenement);
    if (evenement->type() == QEvent::ParentChange)
        rafraichir();
}

void FeuilleConsommation::retranslate(const L &l)
{
    m_cadre->definirTitre(l.t(TexteProduction::saisirConsommations));
    m_ajouter->setText(l.t(TexteProduction::ajouterDesMatieres));
    m_valider->setText(l.t(TexteCommun::enregistrer));
    // The list is a plain QWidget with its own retranslate(), so its existing rows change language
    // through this call.
    m_liste->retranslate(l);
}

void FeuilleConsommation::definirErreur(std::optional<QString> erreur)
{
    m_texteErreur = std::move(erreur);
    OutilsEcran::montrerErreur(m_erreur, m_texteErreur);
}

QCoro::Task<> FeuilleConsommation::charger()
{
    // Shown by now, under the window's language.
    rafraichir();
    QPointer<FeuilleConsommation> moi(this);
    // The copy lives in the coroutine frame, so the loop's iterators and `entree` stay valid even
    // if the sheet is destroyed during a wait.
    const std::vector<ordered_json> prevues = m_lignesPrevues;
    for (const ordered_json &entree : prevues) {
        if (Details::texte(entree, "type") != u"matiere")
            continue;
        const QString articleId = Details::texte(entree, "article_id");
        if (articleId.isEmpty())
            continue;
        // An empty packaging id becomes nullopt, which makes the list fall back to the article's
        // base packaging.
        const QString conditionnementId = Details::texte(entree, "conditionnement_id");
        // Lines are added one after the other, so the rows keep the planned order. Planned
        // articles A, B, A give the rows A and B: the second A finds its row already there and is
        // skipped.
        QCoro::Task<> ajout =
            m_liste->ajouter(articleId, conditionnementId.isEmpty() ? std::nullopt : std::optional(conditionnementId));
        co_await std::move(ajout);
        if (!moi)
            co_return;
    }
    m_charge = true;
    m_chargement->hide();
}

// Not a coroutine itself: it passes on the list's task and touches no member after the picker
// opens, so it needs no QPointer.
QCoro::Task<> FeuilleConsommation::plus()
{
    return m_liste->choisir();
}

QCoro::Task<> FeuilleConsommation::valider()
{
    // Held before the write: a second tap meanwhile would record the same consumption twice.
    ActionOccupee action(this, m_occupe);
    if (action.refusee())
        co_return;
    const L *l = L::chercher(this);
    if (!l)
        co_return;
    QList<LigneConsommation> lignes;
    // All fields are read before anything is written. Fields holding 2, nothing and 0 give one
    // line, of 2; fields holding 2 and abc end the save at abc, and the 2 is not sent either.
    // Nothing is awaited inside the loop, so the references into the list's vector stay valid.
    for (const ListeMatieres::Matiere &ligne : m_liste->matieres()) {
        const Production::SaisieConsommation saisie = Production::lireConsommation(ligne.quantite->texte());
        if (saisie.etat == Production::SaisieConsommation::Etat::Illisible) {
            definirErreur(l->t(u"Quantité illisible pour %1 : saisissez un nombre supérieur à 0.",
                               u"Unreadable quantity for %1: enter a number above 0.",
                               u"Kiasi hakisomeki kwa %1: weka namba kubwa kuliko 0.")
                              .arg(ligne.article.nom));
            ligne.quantite->editeur()->setFocus(Qt::OtherFocusReason);
            co_return;
        }
        if (saisie.etat == Production::SaisieConsommation::Etat::Positive)
            lignes.append(LigneConsommation{ ligne.article.id, ligne.conditionnement.id, saisie.quantite });
    }
    if (lignes.isEmpty()) {
        definirErreur(l->t(u"Saisissez au moins une quantité consommée.",
            u"Enter at least one consumed quantity.",
            u"Weka angalau kiasi kimoja kilichotumika."));
        co_return;
    }
    QPointer<FeuilleConsommation> moi(this);
    m_valider->definirOccupe(true);
    // The exception is carried out of the handler so that the single test of `moi` below covers
    // both success and failure.
    std::exception_ptr erreur;
    try {
        QCoro::Task<> ecriture = m_fournisseurs.ecrituresProvider().consommerLot(m_lot.id, std::move(lignes));
        co_await std::move(ecriture);
    } catch (...) {
        erreur = std::current_exception();
    }
    if (!moi)
        co_return;
    // Both busy marks end before the outcome is handled: after a failure the sheet stays open with
    // the typed quantities and can be saved again.
    action.liberer();
    m_valider->definirOccupe(false);
    if (erreur) {
        definirErreur(messageErreur(erreur, {}, "Consommation"));
        co_return;
    }
    if (auto *navigateur = Navigateur::de(this))
        navigateur->fermer(this);
}
