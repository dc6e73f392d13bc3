#include "ui/ecrans/production/FeuilleConsommation.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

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
#include "ui/ecrans/production/ChoixMatieres.h"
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
#include "ui/widgets/Vignette.h"

using nlohmann::ordered_json;

FeuilleConsommation::FeuilleConsommation(
    Fournisseurs &fournisseurs, Lot lot, std::vector<ordered_json> lignesPrevues, QWidget *parent)
    : Traduisible(parent)
    , m_fournisseurs(fournisseurs)
    , m_lot(std::move(lot))
    , m_lignesPrevues(std::move(lignesPrevues))
    , m_contenu(new QWidget)
    , m_cadre(new CadreFeuille(QString(), m_contenu, this))
    , m_chargement(new QLabel(m_contenu))
    , m_liste(new QWidget(m_contenu))
    , m_listeDisposition(new QVBoxLayout(m_liste))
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
    m_listeDisposition->setContentsMargins(0, 0, 0, 0);
    m_listeDisposition->setSpacing(Espace::m);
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

    connect(m_ajouter, &Bouton::clicked, this, [this] { plus(); });
    retranslate();
    // Once the sheet exists: its planned materials.
    QTimer::singleShot(0, this, [this] { charger(); });
}

FeuilleConsommation::~FeuilleConsommation() = default;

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
    QStringList ids;
    for (const Ligne &ligne : m_lignes)
        ids.append(ligne.article.id);
    return ids;
}

std::optional<QString> FeuilleConsommation::erreur() const
{
    return m_texteErreur;
}

void FeuilleConsommation::changeEvent(QEvent *evenement)
{
    Traduisible::changeEvent(evenement);
    if (evenement->type() == QEvent::ParentChange)
        retranslate();
}

void FeuilleConsommation::retranslate()
{
    const L *l = L::chercher(this);
    if (!l)
        return;
    m_cadre->definirTitre(l->t(TexteProduction::saisirConsommations));
    m_ajouter->setText(l->t(TexteProduction::ajouterDesMatieres));
    m_valider->setText(l->t(TexteCommun::enregistrer));
    for (const Ligne &ligne : m_lignes)
        ecrireStock(ligne);
}

void FeuilleConsommation::ecrireStock(const Ligne &ligne)
{
    const L *l = L::chercher(this);
    if (!l)
        return;
    ligne.stock->setText(
        l->t(TexteProduction::stock) + Production::quantiteEtUnite(ligne.quantiteStock, ligne.article.uniteBase));
}

void FeuilleConsommation::definirErreur(std::optional<QString> erreur)
{
    m_texteErreur = std::move(erreur);
    OutilsEcran::montrerErreur(m_erreur, m_texteErreur);
}

QCoro::Task<> FeuilleConsommation::charger()
{
    // Shown by now, under the window's language.
    retranslate();
    QPointer<FeuilleConsommation> moi(this);
    const std::vector<ordered_json> prevues = m_lignesPrevues;
    for (const ordered_json &entree : prevues) {
        if (Details::texte(entree, "type") != u"matiere")
            continue;
        const QString articleId = Details::texte(entree, "article_id");
        if (articleId.isEmpty())
            continue;
        const QString conditionnementId = Details::texte(entree, "conditionnement_id");
        QCoro::Task<> ajout =
            ajouterLigne(articleId, conditionnementId.isEmpty() ? std::nullopt : std::optional(conditionnementId));
        co_await std::move(ajout);
        if (!moi)
            co_return;
    }
    m_charge = true;
    m_chargement->hide();
}

QCoro::Task<> FeuilleConsommation::ajouterLigne(QString articleId, std::optional<QString> conditionnementId)
{
    const auto deja = [&articleId](const Ligne &ligne) {
        return ligne.article.id == articleId;
    };
    if (std::any_of(m_lignes.begin(), m_lignes.end(), deja))
        co_return;
    QPointer<FeuilleConsommation> moi(this);
    const RequetesProduction requetes(m_fournisseurs.baseProvider());
    std::optional<Article> article;
    std::optional<Conditionnement> conditionnement;
    try {
        auto lectureArticle = requetes.article(articleId);
        article = co_await std::move(lectureArticle);
        if (conditionnementId) {
            auto lecture = requetes.conditionnement(*conditionnementId);
            conditionnement = co_await std::move(lecture);
        } else {
            auto lecture = requetes.conditionnementBase(articleId);
            conditionnement = co_await std::move(lecture);
        }
    } catch (const std::exception &e) {
        qWarning("Matière consommée : %s", e.what());
        co_return;
    }
    // A material no longer on the device has no line.
    if (!moi || !article || !conditionnement || std::any_of(m_lignes.begin(), m_lignes.end(), deja))
        co_return;

    auto *rangee = new QWidget(m_liste);
    rangee->setObjectName(QStringLiteral("ligne_") + articleId);
    auto *nom = new QLabel(article->nom, rangee);
    nom->setObjectName(QStringLiteral("nom"));
    nom->setFont(police(font(), Typo::Corps, QFont::DemiBold));
    nom->setWordWrap(true);
    auto *stock = new QLabel(rangee);
    stock->setObjectName(QStringLiteral("stock"));
    stock->setFont(police(font(), Typo::Legende));
    auto *champ = new ChampTexte(QStringLiteral("consommation_") + articleId, QString(), rangee);
    champ->definirLibelle(conditionnement->nom);
    champ->editeur()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    champ->setFixedWidth(110);
    auto *textes = new QVBoxLayout;
    textes->setSpacing(2);
    textes->addWidget(nom);
    textes->addWidget(stock);
    auto *ligne = new QHBoxLayout(rangee);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(Espace::m);
    ligne->addWidget(new Vignette(m_fournisseurs, article->photo, 44, rangee), 0, Qt::AlignVCenter);
    ligne->addLayout(textes, 1);
    ligne->addWidget(champ);
    m_listeDisposition->addWidget(rangee);
    m_lignes.push_back({ *article, *conditionnement, champ, stock, QStringLiteral("0") });
    ecrireStock(m_lignes.back());
    lireStock(articleId);
}

QCoro::Task<> FeuilleConsommation::lireStock(QString articleId)
{
    QPointer<FeuilleConsommation> moi(this);
    std::optional<Solde> solde;
    try {
        auto lecture = RequetesProduction(m_fournisseurs.baseProvider()).solde(m_lot.agenceId, articleId);
        solde = co_await std::move(lecture);
    } catch (const std::exception &e) {
        qWarning("Stock d'une matière : %s", e.what());
    }
    if (!moi || !solde)
        co_return;
    for (Ligne &ligne : m_lignes) {
        if (ligne.article.id == articleId) {
            ligne.quantiteStock = solde->quantite;
            ecrireStock(ligne);
        }
    }
}

QCoro::Task<> FeuilleConsommation::plus()
{
    Navigateur *navigateur = Navigateur::de(this);
    if (!navigateur)
        co_return;
    QPointer<FeuilleConsommation> moi(this);
    QSet<QString> exclus;
    for (const Ligne &ligne : m_lignes)
        exclus.insert(ligne.article.id);
    auto choix = navigateur->ouvrirFeuille(new ChoixMatieres(m_fournisseurs, std::move(exclus)));
    const std::optional<std::vector<Article>> choisis = co_await std::move(choix);
    if (!moi || !choisis)
        co_return;
    for (const Article &article : *choisis) {
        QCoro::Task<> ajout = ajouterLigne(article.id, std::nullopt);
        co_await std::move(ajout);
        if (!moi)
            co_return;
    }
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
    for (const Ligne &ligne : m_lignes) {
        const Production::SaisieConsommation saisie = Production::lireConsommation(ligne.champ->texte());
        if (saisie.etat == Production::SaisieConsommation::Etat::Illisible) {
            definirErreur(l->t(u"Quantité illisible pour %1 : saisissez un nombre supérieur à 0.",
                               u"Unreadable quantity for %1: enter a number above 0.",
                               u"Kiasi hakisomeki kwa %1: weka namba kubwa kuliko 0.")
                              .arg(ligne.article.nom));
            ligne.champ->editeur()->setFocus(Qt::OtherFocusReason);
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
    std::exception_ptr erreur;
    try {
        QCoro::Task<> ecriture = m_fournisseurs.ecrituresProvider().consommerLot(m_lot.id, std::move(lignes));
        co_await std::move(ecriture);
    } catch (...) {
        erreur = std::current_exception();
    }
    if (!moi)
        co_return;
    action.liberer();
    m_valider->definirOccupe(false);
    if (erreur) {
        definirErreur(messageErreur(erreur, {}, "Consommation"));
        co_return;
    }
    if (auto *navigateur = Navigateur::de(this))
        navigateur->fermer(this);
}
