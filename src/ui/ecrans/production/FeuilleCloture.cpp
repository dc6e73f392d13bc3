/*
 * Collects what is needed to close a batch: the quantity obtained and its packaging, the extra
 * charges and an optional note on losses. The sheet opens at once, and charger() fills in the
 * product's packagings afterwards from the local read. valider() checks the quantity, hands
 * everything to cloturerLot() and closes the sheet, or shows the error and leaves the entries in
 * place for another try. Both coroutines check that the sheet still exists after their wait before
 * they touch it.
 */
#include "ui/ecrans/production/FeuilleCloture.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "domaine/SaisieLot.h"
#include "donnees/base/Base.h"
#include "donnees/requetes/RequetesProduction.h"
#include "donnees/session/DevisePrix.h"
#include "donnees/session/Session.h"
#include "donnees/sync/EcrituresLocales.h"
#include "l10n/L.h"
#include "ui/MessageErreur.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/production/ChoixConditionnement.h"
#include "ui/ecrans/production/ListeCharges.h"
#include "ui/ecrans/production/TextesProduction.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Couleurs.h"
#include "ui/theme/Style.h"
#include "ui/widgets/ActionOccupee.h"
#include "ui/widgets/BoutonDegrade.h"
#include "ui/widgets/CadreChamp.h"
#include "ui/widgets/CadreFeuille.h"
#include "ui/widgets/ChampTexte.h"
#include "ui/widgets/LibelleChamp.h"
#include "ui/widgets/OutilsEcran.h"

FeuilleCloture::FeuilleCloture(Fournisseurs &fournisseurs, Lot lot, std::int64_t servicesAchetes, QWidget *parent)
    : Traduisible(parent)
    , m_fournisseurs(fournisseurs)
    , m_lot(std::move(lot))
    , m_servicesAchetes(servicesAchetes)
    , m_devise(devisePrincipale(fournisseurs.sessionProvider()))
    , m_contenu(new QWidget)
    , m_cadre(new CadreFeuille(QString(), m_contenu, this))
    , m_quantite(new ChampTexte(QStringLiteral("quantiteObtenue"), QString(), m_contenu))
    , m_conditionnement(new ChoixConditionnement(QStringLiteral("uniteCloture"), m_contenu))
    , m_titreCharges(new QLabel(m_contenu))
    , m_services(new QLabel(m_contenu))
    , m_charges(new ListeCharges(m_devise, Bouton::Style::Texte, m_contenu))
    , m_libellePertes(new LibelleChamp(m_contenu))
    , m_pertes(new QPlainTextEdit(m_contenu))
    , m_erreur(new QLabel(m_contenu))
    , m_valider(new BoutonDegrade(
          couleursEntreprise(fournisseurs.sessionProvider().entreprise()), QString(), [this] { valider(); }))
{
    setObjectName(QStringLiteral("feuilleCloture"));
    m_cadre->titre()->setFont(police(font(), Typo::GrandTitre, QFont::ExtraBold));
    m_quantite->editeur()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The list is still empty here; the batch's own packaging is given as the choice until
    // charger() brings the real list.
    m_conditionnement->definirConditionnements({}, m_lot.conditionnementId);
    m_titreCharges->setObjectName(QStringLiteral("titreCharges"));
    m_titreCharges->setFont(police(font(), Typo::Corps, QFont::Bold));
    m_services->setObjectName(QStringLiteral("noteServices"));
    m_services->setFont(police(font(), Typo::Legende));
    m_services->setWordWrap(true);
    // The note only informs: this amount is not sent with the closing, and it is shown so that the
    // user does not enter the same services again as charges.
    m_services->setVisible(m_servicesAchetes > 0);
    m_pertes->setObjectName(QStringLiteral("pertes"));
    // Tab moves on to the next field instead of typing a tab character into the note.
    m_pertes->setTabChangesFocus(true);
    // Two lines of text plus a margin above and below: a line spacing of 20 gives 40 plus twice
    // Espace::s.
    m_pertes->setFixedHeight(m_pertes->fontMetrics().lineSpacing() * 2 + 2 * Espace::s);
    m_erreur->setObjectName(QStringLiteral("erreurCloture"));
    m_erreur->setWordWrap(true);
    m_erreur->hide();
    m_valider->setObjectName(QStringLiteral("validerCloture"));

    auto *rangee = new QHBoxLayout;
    rangee->setSpacing(Espace::m);
    rangee->addWidget(m_quantite, 1);
    rangee->addWidget(m_conditionnement, 1);
    auto *colonne = new QVBoxLayout(m_contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(Espace::m);
    colonne->addLayout(rangee);
    colonne->addWidget(m_titreCharges);
    colonne->addWidget(m_services);
    colonne->addWidget(m_charges);
    colonne->addWidget(m_libellePertes);
    colonne->addWidget(new CadreChamp(m_pertes, QString(), m_contenu));
    colonne->addWidget(m_erreur);
    colonne->addStretch(1);
    m_cadre->definirPied(m_valider);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(m_cadre);

    rafraichir();
    // Deferred to the event loop, so that the caller can first put the sheet in its window. With
    // the sheet as context, the call is dropped if the sheet is deleted before then.
    QTimer::singleShot(0, this, [this] { charger(); });
}

FeuilleCloture::~FeuilleCloture() = default;

bool FeuilleCloture::occupe() const
{
    return m_occupe;
}

std::optional<QString> FeuilleCloture::erreur() const
{
    return m_texteErreur;
}

ListeCharges *FeuilleCloture::charges() const
{
    return m_charges;
}

ChoixConditionnement *FeuilleCloture::conditionnement() const
{
    return m_conditionnement;
}

// The language comes with the window the sheet sits in, so a new parent means the texts must be
// set again.
void FeuilleCloture::changeEvent(QEvent *evenement)
{
    Traduisible::changeEvent(evenement);
    if (evenement->type() == QEvent::ParentChange)
        rafraichir();
}

void FeuilleCloture::retranslate(const L &l)
{
    m_cadre->definirTitre(l.t(TexteProduction::cloturerLot));
    m_quantite->definirLibelle(l.t(TexteProduction::quantiteObtenue));
    m_conditionnement->definirLibelle(l.t(TexteProduction::conditionnement));
    m_titreCharges->setText(l.t(TexteProduction::chargesDuLot));
    m_services->setText(l.t(u"Déjà compté via les achats rattachés : ",
                            u"Already counted through linked purchases: ",
                            u"Tayari imehesabiwa kupitia manunuzi: ")
        + Production::montant(m_servicesAchetes, m_devise)
        + l.t(u" (ne le ressaisissez pas).", u" (do not enter it again).", u" (usiiweke tena)."));
    m_charges->retranslate(l);
    m_libellePertes->definir(l.t(u"Pertes (facultatif)", u"Losses (optional)", u"Hasara (si lazima)"), false);
    m_valider->setText(l.t(TexteProduction::cloturerLot));
}

// Keeps the stored text and the label in step, so that erreur() reports what the sheet shows.
void FeuilleCloture::definirErreur(std::optional<QString> erreur)
{
    m_texteErreur = std::move(erreur);
    OutilsEcran::montrerErreur(m_erreur, m_texteErreur);
}

// Reads the packagings of the batch's product. A failed read is only logged: the sheet stays open
// with the choice it was built with.
QCoro::Task<> FeuilleCloture::charger()
{
    // Shown by now, under the window's language.
    rafraichir();
    QPointer<FeuilleCloture> moi(this);
    std::vector<Conditionnement> conditionnements;
    try {
        auto lecture = RequetesProduction(m_fournisseurs.baseProvider()).conditionnements(m_lot.produitId);
        conditionnements = co_await std::move(lecture);
    } catch (const std::exception &e) {
        qWarning("Conditionnements du produit : %s", e.what());
        co_return;
    }
    if (!moi)
        co_return;
    // The choice is read now and not before the wait, so a packaging picked while the list was
    // loading is kept.
    m_conditionnement->definirConditionnements(std::move(conditionnements), m_conditionnement->choisi());
}

QCoro::Task<> FeuilleCloture::valider()
{
    // A second tap while the closing is written does nothing: the first one closes the sheet.
    ActionOccupee action(this, m_occupe);
    if (action.refusee())
        co_return;
    const L *l = L::chercher(this);
    if (!l)
        co_return;
    const std::optional<Decimal> quantite = Production::lireQuantite(m_quantite->texte());
    // Unreadable text, zero and negative quantities all stop here, before anything is written: "0"
    // gives the same message as an empty field.
    if (!quantite || quantite->signe() <= 0) {
        definirErreur(
            l->t(u"Saisissez la quantité obtenue.", u"Enter the quantity obtained.", u"Weka kiasi kilichopatikana."));
        co_return;
    }
    QList<ChargeLot> charges;
    // Charges carry the currency read when the sheet was built, the same one the charge list was
    // given.
    for (const Production::ChargeSaisie &charge : m_charges->charges())
        charges.append(ChargeLot{ charge.libelle, charge.montant, m_devise });
    // A note of spaces or line breaks alone counts as no note.
    const QString note = m_pertes->toPlainText().trimmed();
    const std::optional<QString> pertes = note.isEmpty() ? std::nullopt : std::optional(note);

    QPointer<FeuilleCloture> moi(this);
    m_valider->definirOccupe(true);
    // The exception is kept rather than handled in the catch, so that success and failure both
    // pass the check on the sheet before any member is used.
    std::exception_ptr erreur;
    try {
        QCoro::Task<> ecriture = m_fournisseurs.ecrituresProvider().cloturerLot(
            m_lot.id, std::move(charges), m_conditionnement->choisi(), pertes, *quantite);
        co_await std::move(ecriture);
    } catch (...) {
        erreur = std::current_exception();
    }
    if (!moi)
        co_return;
    if (!erreur) {
        if (auto *navigateur = Navigateur::de(this)) {
            // Leaves right after closing, without touching the sheet again. The button is still
            // marked busy, so it does not look ready for a second closing.
            navigateur->fermer(this);
            co_return;
        }
    }
    // The sheet stays open from here on, so the action and the button are freed to let the user
    // try again.
    action.liberer();
    m_valider->definirOccupe(false);
    definirErreur(messageErreur(erreur, {}, "Clôture"));
}
