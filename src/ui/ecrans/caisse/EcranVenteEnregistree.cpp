/*
 * Shows that a sale was recorded: its number, a card of amounts, a warning for articles short of
 * stock, and buttons for the receipt and the next sale. The constructor creates the widgets
 * without text and connects the buttons; retranslate() writes every text from the stored sale and
 * can run again at any time, since it only reads that sale. Receipts go out as coroutines wrapped
 * by _livrer(), which the page does not wait for.
 */
#include "ui/ecrans/caisse/EcranVenteEnregistree.h"

#include <QLabel>
#include <QVBoxLayout>
#include <exception>

#include "donnees/session/Session.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/MontantAffiche.h"
#include "ui/Navigateur.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Couleurs.h"
#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"
#include "ui/ticket/LivraisonsTicket.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/CarteDegrade.h"

namespace
{

// A receipt delivery started from a tap: its failure shows nothing, but it may not reach the event loop.
QCoro::Task<> _livrer(QCoro::Task<> livraison)
{
    // The task is a by-value parameter, so it lives in this coroutine's frame until the delivery
    // ends, and a failure is caught here although nobody awaits the wrapper.
    try {
        co_await std::move(livraison);
    } catch (const std::exception &e) {
        qWarning("Ticket : %s", e.what());
    } catch (...) {
        qWarning("Ticket : échec");
    }
}

}

EcranVenteEnregistree::EcranVenteEnregistree(
    Fournisseurs &fournisseurs, VenteLocale vente, QStringList ruptures, QWidget *parent)
    : PageEcran(parent)
    , m_fournisseurs(fournisseurs)
    , m_vente(std::move(vente))
    , m_ruptures(std::move(ruptures))
    , m_icone(new QLabel(this))
    , m_titre(new QLabel(this))
    , m_numero(new QLabel(this))
    , m_total(new QLabel)
    , m_rendu(new QLabel)
    , m_resteDu(new QLabel)
    , m_stockInsuffisant(new QLabel(this))
    , m_ticketPdf(new Bouton(Bouton::Style::Contour, QString(), this))
    , m_whatsApp(new Bouton(Bouton::Style::Contour, QString(), this))
    , m_nouvelleVente(new Bouton(Bouton::Style::Plein, QString(), this))
{
    setObjectName(QStringLiteral("EcranVenteEnregistree"));
    m_icone->setObjectName(QStringLiteral("iconeVente"));
    m_icone->setAlignment(Qt::AlignCenter);
    m_titre->setObjectName(QStringLiteral("titreVente"));
    m_titre->setAlignment(Qt::AlignCenter);
    m_numero->setObjectName(QStringLiteral("numeroVente"));
    m_numero->setAlignment(Qt::AlignCenter);
    // Lets the cashier select the sale's number with the mouse and copy it.
    m_numero->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_total->setObjectName(QStringLiteral("totalVente"));
    m_rendu->setObjectName(QStringLiteral("renduVente"));
    m_resteDu->setObjectName(QStringLiteral("resteDuVente"));
    m_stockInsuffisant->setObjectName(QStringLiteral("stockInsuffisant"));
    m_stockInsuffisant->setWordWrap(true);
    m_ticketPdf->setObjectName(QStringLiteral("ticketPdf"));
    m_ticketPdf->definirIcone(QStringLiteral("picture_as_pdf"));
    m_whatsApp->setObjectName(QStringLiteral("whatsApp"));
    m_whatsApp->definirIcone(QStringLiteral("chat"));
    m_nouvelleVente->setObjectName(QStringLiteral("nouvelleVente"));

    auto *contenu = new QWidget;
    auto *montants = new QVBoxLayout(contenu);
    montants->setContentsMargins(Espace::l, Espace::l, Espace::l, Espace::l);
    montants->setSpacing(Espace::xs);
    // These three labels were created without a parent; adding them to the layout gives them to
    // contenu, which then owns them.
    for (QLabel *etiquette : { m_total, m_rendu, m_resteDu }) {
        etiquette->setAlignment(Qt::AlignCenter);
        etiquette->setWordWrap(true);
        montants->addWidget(etiquette);
    }
    // The company's colours are read once, here; the colours set in retranslate() follow the theme
    // at each redraw.
    auto *carte = new CarteDegrade(couleursEntreprise(fournisseurs.sessionProvider().entreprise()), contenu, this);
    carte->setObjectName(QStringLiteral("carteVente"));

    ajouter(m_icone);
    ajouter(m_titre);
    ajouter(m_numero);
    ajouter(carte);
    ajouter(m_stockInsuffisant);
    ajouter(m_ticketPdf);
    ajouter(m_whatsApp);
    ajouter(m_nouvelleVente);

    // The lambdas capture the providers and the sale's id, not the page, so a delivery still
    // running does not need the page to exist. The providers must outlive it.
    Fournisseurs *f = &fournisseurs;
    const QString id = m_vente.vente.id;
    connect(m_ticketPdf, &Bouton::clicked, this, [f, id] { _livrer(partagerTicket(f, id)); });
    connect(m_whatsApp, &Bouton::clicked, this, [f, id] { _livrer(envoyerWhatsApp(f, id)); });
    // Leaving the page is enough to start afresh: the till dropped the sold cart before showing
    // this page.
    connect(m_nouvelleVente, &Bouton::clicked, this, [this] {
        if (Navigateur *navigateur = Navigateur::de(this))
            navigateur->retirer(this);
    });
}

EcranVenteEnregistree::~EcranVenteEnregistree() = default;

const VenteLocale &EcranVenteEnregistree::vente() const
{
    return m_vente;
}

void EcranVenteEnregistree::retranslate(const L &l)
{
    const Vente &vente = m_vente.vente;
    const ThemeEntreprise &theme = themeCourant();
    definirTitre(l.t(u"Vente enregistrée", u"Sale saved", u"Mauzo yamehifadhiwa"));
    // Drawn again at each call, so the icon follows the theme's colour and the screen's pixel
    // ratio.
    m_icone->setPixmap(Icones::pixmap(u"check_circle", 72, theme.succes.couleur, devicePixelRatioF()));
    m_titre->setFont(police(font(), Typo::GrandTitre, QFont::Bold));
    m_titre->setText(l.t(u"Vente enregistrée", u"Sale saved", u"Mauzo yamehifadhiwa"));
    m_numero->setFont(police(font(), Typo::Titre));
    m_numero->setText(vente.numero);

    m_total->setFont(police(font(), Typo::Montant, QFont::Bold));
    m_total->setText(montantAffiche(vente.total, vente.devise));
    // Change and remaining debt show only above zero: a sale with 0 to give back and 5 still owed
    // shows the total and the debt alone.
    m_rendu->setVisible(vente.rendu > 0);
    m_rendu->setText(l.libelleValeur(l.t(TexteCommun::aRendre), montantAffiche(vente.rendu, vente.devise)));
    m_resteDu->setVisible(vente.resteDu > 0);
    m_resteDu->setText(l.libelleValeur(l.t(TexteCommun::resteDu), montantAffiche(vente.resteDu, vente.devise)));

    // Hidden when no article ran short; the text below would otherwise be a heading with no names
    // after it.
    m_stockInsuffisant->setVisible(!m_ruptures.isEmpty());
    m_stockInsuffisant->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(css(theme.erreur)));
    m_stockInsuffisant->setText(l.t(TexteCommun::stockInsuffisant) + m_ruptures.join(QStringLiteral(", ")));

    m_ticketPdf->setText(l.t(TexteCommun::ticketPdf));
    m_whatsApp->setText(QStringLiteral("WhatsApp"));
    m_nouvelleVente->setText(l.t(u"Nouvelle vente", u"New sale", u"Mauzo mapya"));
}
