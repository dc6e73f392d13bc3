/*
 * Draws one customer from a live query and records payments against it. Drawing happens in
 * retranslate alone, so a change of language and a change of the row share one path. A tap on the
 * button runs encaisser, which asks for the amount in a dialogue and passes the answer to the
 * local writes; the new balance then comes back through the query, not from encaisser.
 */
#include "ui/ecrans/clients/EcranClient.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "donnees/requetes/RequetesClients.h"
#include "donnees/session/Session.h"
#include "donnees/sync/EcrituresLocales.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/MessageErreur.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/clients/LibelleSolde.h"
#include "ui/ecrans/clients/SaisiePaiement.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Style.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/Carte.h"

// m_clientId must stay declared before m_client, whose query is built from it; likewise m_corps
// and m_carte come before the widgets they parent.
EcranClient::EcranClient(Fournisseurs &fournisseurs, QString clientId, QWidget *parent)
    : PageEcran(parent)
    , m_fournisseurs(fournisseurs)
    , m_clientId(std::move(clientId))
    , m_corps(new QWidget(this))
    , m_nom(new QLabel(m_corps))
    , m_telephone(new QLabel(m_corps))
    , m_carte(new Carte(m_corps))
    , m_solde(new QLabel(m_carte))
    , m_bouton(new Bouton(Bouton::Style::Plein, QString(), m_corps))
    , m_client(RequetesClients(fournisseurs.baseProvider()).client(m_clientId, this))
{
    setObjectName(QStringLiteral("EcranClient"));
    m_corps->setObjectName(QStringLiteral("corpsClient"));
    m_nom->setObjectName(QStringLiteral("nomClient"));
    m_telephone->setObjectName(QStringLiteral("telephoneClient"));
    m_carte->setObjectName(QStringLiteral("carteSolde"));
    m_solde->setObjectName(QStringLiteral("soldeClient"));
    m_bouton->setObjectName(QStringLiteral("encaisserPaiement"));
    m_bouton->definirIcone(QStringLiteral("payments"));
    m_nom->setWordWrap(true);
    m_nom->setFont(police(font(), Typo::GrandTitre, QFont::Bold));
    m_telephone->setForegroundRole(QPalette::PlaceholderText);
    QFont grand = font();
    grand.setPointSizeF(24);
    grand.setWeight(QFont::Bold);
    m_solde->setFont(grand);
    m_solde->setWordWrap(true);
    m_carte->ajouter(m_solde);

    auto *colonneCorps = new QVBoxLayout(m_corps);
    colonneCorps->setContentsMargins(0, 0, 0, 0);
    colonneCorps->setSpacing(Espace::m);
    colonneCorps->addWidget(m_nom);
    colonneCorps->addWidget(m_telephone);
    colonneCorps->addWidget(m_carte);
    colonneCorps->addWidget(m_bouton);
    ajouter(m_corps);
    // Hidden until the query delivers a customer, so that no empty card or live payment button
    // shows meanwhile.
    m_corps->hide();

    connect(m_bouton, &Bouton::clicked, this, [this] { encaisser(); });
    connect(m_client, &RequeteVivante::change, this, &EcranClient::rafraichir);
}

EcranClient::~EcranClient() = default;

void EcranClient::retranslate(const L &l)
{
    m_bouton->setText(l.t(TexteCommun::encaisserPaiement));
    // Two levels of absence: no value means the query has not answered, an empty optional means
    // there is no such customer. Both hide the body.
    const bool present = m_client->aUneValeur() && m_client->valeur().has_value();
    m_corps->setVisible(present);
    if (!present)
        return;
    const Client &client = *m_client->valeur();
    m_nom->setText(client.nom);
    m_telephone->setVisible(client.telephone.has_value() && !client.telephone->isEmpty());
    m_telephone->setText(client.telephone.value_or(QString()));
    const LibelleSolde solde = libelleSolde(l, client.soldeDu, m_fournisseurs.sessionProvider().devisePrincipale());
    m_solde->setText(solde.texte);
    QPalette palette = m_solde->palette();
    // A settled balance brings no colour, so the theme's text colour is set explicitly; otherwise
    // the red of an earlier debt would remain in the label's palette.
    palette.setColor(QPalette::WindowText, solde.couleur.value_or(themeCourant().texte));
    m_solde->setPalette(palette);
}

// The id and the reference to the providers are copied into the coroutine, because the screen may
// be destroyed during either wait.
QCoro::Task<> EcranClient::encaisser()
{
    QPointer<EcranClient> moi(this);
    Fournisseurs &fournisseurs = m_fournisseurs;
    const QString clientId = m_clientId;
    const Session &session = fournisseurs.sessionProvider();
    // The main currency comes first, and the second is added only when it differs: CDF and USD
    // give two choices, USD twice gives one.
    QStringList devises{ session.devisePrincipale() };
    if (const std::optional<QString> seconde = session.deviseSecondaire(); seconde && *seconde != devises.front())
        devises.append(*seconde);

    QCoro::Task<std::optional<PaiementSaisi>> dialogue = saisirPaiement(this, devises);
    const std::optional<PaiementSaisi> paiement = co_await std::move(dialogue);
    // Nothing is recorded when the dialogue gives no payment or the screen has closed behind it.
    if (!paiement || !moi)
        co_return;

    // Once started, the write does not depend on the screen; only the error message does, as its
    // host is looked up from the screen.
    std::exception_ptr erreur;
    try {
        QCoro::Task<QString> ecriture = fournisseurs.ecrituresProvider().encaisserClient(
            clientId, paiement->montant, paiement->devise, paiement->mode);
        co_await std::move(ecriture);
    } catch (...) {
        // Without a rate of the day nothing is written and the error's sentence says what to do; any other
        // failure is shown and logged rather than left to escape the tap.
        erreur = std::current_exception();
    }
    // The balance card follows the live row: no message after a recorded payment.
    if (!erreur || !moi)
        co_return;
    if (Navigateur *navigateur = Navigateur::de(moi))
        navigateur->montrerMessage(messageErreur(erreur, {}, "Paiement client"));
}
