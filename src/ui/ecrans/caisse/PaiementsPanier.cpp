/*
 * Builds the payment part of the cart sheet and keeps it in step with the shared cart. The
 * constructor lays out the widgets and connects them; texts, chips and rows are filled by
 * dessiner, which must therefore run before the panel is worth showing. User actions change either
 * the local choice (settlement, currency, mode) or the cart, then emit a signal; the handlers
 * never redraw by themselves, so the owner has to answer by calling dessiner again. Failures
 * caught while reading an amount or paying the rest leave through refus, with no change signal
 * after them.
 */
#include "ui/ecrans/caisse/PaiementsPanier.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>

#include "domaine/Format.h"
#include "domaine/Panier.h"
#include "domaine/Statuts.h"
#include "donnees/session/Session.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/ModePaiement.h"
#include "ui/ecrans/caisse/BoutonIconePanier.h"
#include "ui/ecrans/caisse/MontantPanier.h"
#include "ui/ecrans/caisse/RangeePaiementPanier.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Couleurs.h"
#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/BoutonIcone.h"
#include "ui/widgets/ChampTexte.h"
#include "ui/widgets/Puce.h"

namespace
{

constexpr QChar pointMedian(u'\u00B7');

} // namespace

PaiementsPanier::PaiementsPanier(
    Fournisseurs &fournisseurs, std::shared_ptr<Panier> panier, QString reglement, QWidget *parent)
    : QWidget(parent)
    , m_fournisseurs(fournisseurs)
    , m_panier(std::move(panier))
    , m_mode(modePaiement::parDefaut)
    , m_reglement(std::move(reglement))
    , m_titre(new QLabel)
    , m_reglements(new RangeePuces(nullptr, RangeePuces::Retour::Oui))
    , m_aide(new QLabel)
    , m_saisie(new QWidget)
    , m_devises(new RangeePuces)
    , m_modes(new QComboBox)
    , m_montant(new ChampTexte(QStringLiteral("montantPaiement"), QStringLiteral("payments")))
    , m_ajouter(new Bouton(Bouton::Style::Contour))
    , m_payerReste(new Bouton(Bouton::Style::Texte))
    , m_paiements(new QWidget)
    , m_colonnePaiements(new QVBoxLayout(m_paiements))
{
    // Payments start in the cart's own currency; dessiner returns to it if the chosen one is no
    // longer offered.
    if (m_panier)
        m_devise = m_panier->devise();
    m_titre->setFont(police(font(), Typo::Titre, QFont::Bold));
    m_reglements->setObjectName(QStringLiteral("reglement"));
    // The order of these chips is a contract: dessiner maps the settlement to index 0, 1 or 2, and
    // choisirReglement maps the index back through its own array. Labels stay empty here because
    // they depend on the language given to dessiner.
    m_reglements->definirPuces({ { QStringLiteral("reglement_comptant"), QString() },
        { QStringLiteral("reglement_avance"), QString() },
        { QStringLiteral("reglement_credit"), QString() } });
    m_aide->setObjectName(QStringLiteral("aideReglement"));
    m_aide->setWordWrap(true);
    m_aide->setForegroundRole(QPalette::PlaceholderText);
    m_devises->setObjectName(QStringLiteral("devisesPaiement"));
    m_modes->setObjectName(QStringLiteral("modePaiement"));
    m_montant->editeur()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_montant->definirSuivant(false);
    // Validating the field follows the same path as the add button, so both apply the same checks.
    m_montant->definirSurValidation([this](const QString &) { ajouterPaiement(); });
    m_ajouter->setObjectName(QStringLiteral("ajouterPaiement"));
    m_ajouter->definirIcone(QStringLiteral("add"));
    m_payerReste->setObjectName(QStringLiteral("payerReste"));
    m_paiements->setObjectName(QStringLiteral("paiementsPanier"));
    m_colonnePaiements->setContentsMargins(0, 0, 0, 0);
    m_colonnePaiements->setSpacing(Espace::xs);

    auto *ligneMontant = new QHBoxLayout;
    ligneMontant->setSpacing(Espace::s);
    ligneMontant->addWidget(m_montant, 1);
    ligneMontant->addWidget(m_ajouter, 0, Qt::AlignBottom);
    auto *choixDevise = new QHBoxLayout;
    choixDevise->setSpacing(Espace::s);
    choixDevise->addWidget(m_devises);
    choixDevise->addWidget(m_modes, 1);
    auto *saisie = new QVBoxLayout(m_saisie);
    saisie->setContentsMargins(0, 0, 0, 0);
    saisie->setSpacing(Espace::s);
    saisie->addLayout(choixDevise);
    saisie->addLayout(ligneMontant);
    saisie->addWidget(m_payerReste, 0, Qt::AlignLeft);

    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(Espace::m);
    colonne->addWidget(m_titre);
    colonne->addWidget(m_reglements);
    colonne->addWidget(m_aide);
    colonne->addWidget(m_saisie);
    colonne->addWidget(m_paiements);

    connect(m_reglements, &RangeePuces::choixChange, this, &PaiementsPanier::choisirReglement);
    // The chip index is resolved against a freshly built list, which must have the same order as
    // the chips. An index outside it leaves the currency as it was.
    connect(m_devises, &RangeePuces::choixChange, this, [this](int index) {
        const QStringList devises = devisesPaiement();
        if (index >= 0 && index < devises.size())
            m_devise = devises.at(index);
        Q_EMIT change();
    });
    // QComboBox::activated fires only on a user's choice, so refilling the list in dessiner cannot
    // come back here and start another redraw.
    connect(m_modes, &QComboBox::activated, this, [this](int index) {
        const QString code = m_modes->itemData(index).toString();
        if (!code.isEmpty())
            m_mode = code;
        Q_EMIT change();
    });
    connect(m_ajouter, &Bouton::clicked, this, &PaiementsPanier::ajouterPaiement);
    connect(m_payerReste, &Bouton::clicked, this, &PaiementsPanier::payerLeReste);
}

PaiementsPanier::~PaiementsPanier() = default;

const QString &PaiementsPanier::reglement() const
{
    return m_reglement;
}

// Gives one or two codes, the cart's currency always first. The session's secondary currency is
// added only if there is one and it differs, so a cart already in that currency offers no
// duplicate.
QStringList PaiementsPanier::devisesPaiement() const
{
    QStringList devises{ m_panier->devise() };
    const std::optional<QString> seconde = m_fournisseurs.sessionProvider().deviseSecondaire();
    if (seconde && *seconde != m_panier->devise())
        devises.append(*seconde);
    return devises;
}
void PaiementsPanier::dessiner(const L &l)
{
    const Panier &p = *m_panier;
    m_titre->setText(l.t(TexteCommun::paiements));
    m_reglements->reetiqueter(libellesReglements(l));
    // Any code other than avance or credit selects chip 0, the cash one.
    const int choix = m_reglement == typeReglement::avance ? 1 : m_reglement == typeReglement::credit ? 2 : 0;
    if (m_reglements->choix() != choix) {
        // Without the blocker, this selection could be taken for a user's click: choisirReglement
        // would run and emit reglementChange in the middle of a redraw.
        const QSignalBlocker bloque(m_reglements);
        m_reglements->choisir(choix);
    }
    if (m_reglement == typeReglement::comptant)
        m_aide->setText(l.t(u"Le total est encaissé en espèces. Saisissez un montant seulement pour la monnaie ou un "
                            u"autre mode.",
            u"The total is paid in cash. Enter an amount only to compute change or use another method.",
            u"Jumla inalipwa taslimu. Weka kiasi ili kuhesabu chenji au njia nyingine tu."));
    else if (m_reglement == typeReglement::avance)
        m_aide->setText(l.t(u"Saisissez l'avance reçue ; le reste est mis au compte du client.",
            u"Enter the deposit received; the rest goes on the customer's account.",
            u"Weka malipo ya awali; kilichobaki kinaingia kwenye akaunti ya mteja."));
    else
        m_aide->setText(l.t(u"Rien n'est payé maintenant : tout est mis au compte du client.",
            u"Nothing is paid now: everything goes on the customer's account.",
            u"Hakuna kinacholipwa sasa: yote yanaingia kwenye akaunti ya mteja."));

    // On credit nothing is paid now, so the whole entry block goes away; payments already in the
    // cart stay listed below.
    m_saisie->setVisible(m_reglement != typeReglement::credit);
    const QStringList devises = devisesPaiement();
    // The secondary currency can change between two redraws. Falling back to the cart's currency
    // guarantees that indexOf below finds an entry and never gives -1.
    if (!devises.contains(m_devise))
        m_devise = p.devise();
    QList<std::pair<QString, QString>> puces;
    for (const QString &d : devises)
        puces.append({ QStringLiteral("devise_") + d, d });
    // The chips are rebuilt only when their number or their keys differ. With currencies AAA and
    // BBB the expected names are devise_AAA and devise_BBB, in that order; if they match, the
    // existing widgets are kept.
    bool memes = m_devises->nombre() == puces.size();
    for (int k = 0; memes && k < puces.size(); ++k)
        memes = m_devises->puce(k)->objectName() == puces.at(k).first;
    {
        // Covers both the rebuild and the selection, since a choixChange from either would emit
        // change and ask for a redraw from within this one.
        const QSignalBlocker bloque(m_devises);
        if (!memes)
            m_devises->definirPuces(puces);
        m_devises->choisir(static_cast<int>(devises.indexOf(m_devise)));
    }
    // A single currency leaves nothing to choose.
    m_devises->setVisible(devises.size() > 1);
    remplirModesPaiement(m_modes, l, m_mode);
    m_montant->definirLibelle((m_reglement == typeReglement::comptant ? l.t(
                                   u"Reçu (pour la monnaie)", u"Received (for change)", u"Iliyopokelewa (kwa chenji)")
                                                                      : l.t(TexteCommun::montant))
        + QStringLiteral(" (") + m_devise + QLatin1Char(')'));
    m_ajouter->setText(l.t(TexteCommun::ajouter));
    m_payerReste->setText(l.t(u"Payer le reste", u"Pay the rest", u"Lipa kilichobaki"));

    const QList<Paiement> &paiements = p.paiements();
    // Rows belong to positions, not to payments. With three rows and two payments left, the last
    // row goes, whichever payment was removed, and the loop below refills the other two.
    while (m_rangees.size() > paiements.size()) {
        RangeePaiementPanier *partie = m_rangees.takeLast();
        partie->hide();
        // The redraw may be running inside the click signal of this row's own button, so deleting
        // it at once would destroy the sender. deleteLater waits for the event loop, and hide
        // removes the row from view meanwhile.
        partie->deleteLater();
    }
    const ThemeEntreprise &theme = themeCourant();
    for (qsizetype j = 0; j < paiements.size(); ++j) {
        // Rows are added one at a time as j reaches the end of the list, and each is connected
        // just once. Capturing j by value stays right because row j always shows payment j.
        if (j == m_rangees.size()) {
            auto *rangee = new RangeePaiementPanier(m_paiements);
            m_colonnePaiements->addWidget(rangee);
            connect(rangee->retirer, &QToolButton::clicked, this, [this, j] { retirerPaiement(j); });
            m_rangees.append(rangee);
        }
        RangeePaiementPanier *rangee = m_rangees.at(j);
        const Paiement &paiement = paiements.at(j);
        rangee->setObjectName(QStringLiteral("paiement_") + QString::number(j));
        rangee->icone->setPixmap(Icones::pixmap(u"payments", 20, theme.texteSecondaire, devicePixelRatioF()));
        rangee->texte->setText(montantPanier(paiement.montant, paiement.devise) + QLatin1Char(' ') + pointMedian
            + QLatin1Char(' ') + libelleModePaiement(l, paiement.mode));
        rangee->texte->setObjectName(QStringLiteral("paiementTexte_") + QString::number(j));
        rangee->retirer->setObjectName(QStringLiteral("retirerPaiement_") + QString::number(j));
        libellerBoutonIcone(rangee->retirer, l.t(u"Retirer le paiement", u"Remove the payment", u"Ondoa malipo"));
        teinterIconePanier(rangee->retirer, theme.texteSecondaire);
        rangee->show();
    }
    m_paiements->setVisible(!paiements.isEmpty());
}
void PaiementsPanier::choisirReglement(int index)
{
    // Must keep the same order as the chips made in the constructor.
    static constexpr std::array reglements{ typeReglement::comptant, typeReglement::avance, typeReglement::credit };
    if (index < 0 || index >= static_cast<int>(reglements.size()))
        return;
    m_reglement = reglements.at(static_cast<std::size_t>(index));
    Q_EMIT reglementChange();
}
// An unreadable amount that throws is reported through refus; an absent, zero or negative one is
// ignored silently. In both cases the typed text stays for correction. The field is cleared only
// once the cart has taken the payment, before change asks for the redraw.
void PaiementsPanier::ajouterPaiement()
{
    std::optional<std::int64_t> valeur;
    try {
        valeur = Format::lireMontant(m_montant->texte(), m_devise);
    } catch (...) {
        Q_EMIT refus(std::current_exception(), "Paiement");
        return;
    }
    if (!valeur || *valeur <= 0)
        return;
    m_panier->ajouterPaiement(*valeur, m_devise, m_mode);
    m_montant->definirTexte(QString());
    Q_EMIT change();
}
// The cart works out the amount itself from the chosen currency and mode; the amount field is
// neither read nor cleared.
void PaiementsPanier::payerLeReste()
{
    try {
        m_panier->payerLeReste(m_devise, m_mode);
    } catch (...) {
        Q_EMIT refus(std::current_exception(), "Payer le reste");
        return;
    }
    Q_EMIT change();
}
// The index is the row's position at the last redraw, so the owner must redraw after each change
// to the payments before another row is clicked.
void PaiementsPanier::retirerPaiement(qsizetype index)
{
    m_panier->retirerPaiement(index);
    Q_EMIT change();
}
