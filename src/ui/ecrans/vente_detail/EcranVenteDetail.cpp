/*
 * Shows one sale from a live query and keeps its receipt in step with the row. Each change of the
 * row starts construireTicket(), hands the row to the correction widget and refreshes the page.
 * The receipt arrives later, is stored with the row it was built from, and is used only while that
 * row equals the current one; until then the card is filled from the sale itself. The two delivery
 * buttons work from the sale's id and do not depend on the receipt held here.
 */
#include "ui/ecrans/vente_detail/EcranVenteDetail.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "domaine/Format.h"
#include "domaine/TicketTexte.h"
#include "donnees/base/Base.h"
#include "donnees/session/Session.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/MessageErreur.h"
#include "ui/MontantAffiche.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/correction_vente/CorrectionVente.h"
#include "ui/ecrans/correction_vente/ModificationVente.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Style.h"
#include "ui/ticket/LivraisonsTicket.h"
#include "ui/ticket/TicketDeVente.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/Carte.h"
#include "ui/widgets/EtatVente.h"

namespace
{

// A quantity that cannot be formatted is shown as stored, so one bad line does not throw out of
// remplirCarte() and leave the card half filled.
QString quantiteSure(const QString &quantite)
{
    try {
        return Format::quantite(quantite);
    } catch (const std::exception &) {
        return quantite;
    }
}

}

// Members are initialised in the order the class declares them: m_corps comes before the widgets
// it parents, and m_venteId before the query that reads it. m_lignes has no parent until it is
// added to the card's column.
EcranVenteDetail::EcranVenteDetail(Fournisseurs &fournisseurs, QString venteId, QWidget *parent)
    : PageEcran(parent)
    , m_fournisseurs(fournisseurs)
    , m_venteId(std::move(venteId))
    , m_corps(new QWidget(this))
    , m_numero(new QLabel(m_corps))
    , m_etat(new QLabel(m_corps))
    , m_date(new QLabel(m_corps))
    , m_carte(new Carte(m_corps))
    , m_lignes(new QVBoxLayout)
    , m_pdf(new Bouton(Bouton::Style::Contour, QString(), m_corps))
    , m_whatsapp(new Bouton(Bouton::Style::Contour, QString(), m_corps))
    , m_correction(new CorrectionVente(
          fournisseurs,
          [f = &fournisseurs](QWidget *contexte, Vente vente) { return modifierVente(f, contexte, std::move(vente)); },
          m_corps))
    , m_vente([&] {
        // Reads m_venteId and not the constructor's parameter, which has already been moved from.
        Base &base = fournisseurs.baseProvider();
        const auto &ventes = base.ventes();
        return base.surveillerUn(Select(ventes).filtrer(ventes.col(&Vente::id).egal(m_venteId)), this);
    }())
{
    setObjectName(QStringLiteral("EcranVenteDetail"));
    m_corps->setObjectName(QStringLiteral("corpsVente"));
    m_numero->setObjectName(QStringLiteral("numeroVente"));
    m_etat->setObjectName(QStringLiteral("etatVente"));
    m_date->setObjectName(QStringLiteral("dateVente"));
    m_carte->setObjectName(QStringLiteral("carteVente"));
    m_pdf->setObjectName(QStringLiteral("ticketPdf"));
    m_whatsapp->setObjectName(QStringLiteral("whatsapp"));
    m_pdf->definirIcone(QStringLiteral("picture_as_pdf"));
    m_whatsapp->definirIcone(QStringLiteral("chat"));
    m_numero->setFont(police(font(), Typo::GrandTitre, QFont::Bold));
    m_etat->setFont(police(font(), Typo::Libelle, QFont::DemiBold));
    m_date->setForegroundRole(QPalette::PlaceholderText);
    m_lignes->setContentsMargins(0, 0, 0, 0);
    m_lignes->setSpacing(Espace::s);
    m_carte->colonne()->addLayout(m_lignes);

    auto *colonneCorps = new QVBoxLayout(m_corps);
    colonneCorps->setContentsMargins(0, 0, 0, 0);
    colonneCorps->setSpacing(Espace::s);
    colonneCorps->addWidget(m_numero);
    colonneCorps->addWidget(m_etat);
    colonneCorps->addWidget(m_date);
    colonneCorps->addSpacing(Espace::s);
    colonneCorps->addWidget(m_carte);
    colonneCorps->addSpacing(Espace::s);
    colonneCorps->addWidget(m_pdf);
    colonneCorps->addWidget(m_whatsapp);
    colonneCorps->addWidget(m_correction);
    ajouter(m_corps);
    // The body stays hidden until the query has delivered a row; retranslate() decides from then
    // on.
    m_corps->hide();

    connect(m_pdf, &Bouton::clicked, this, [this] { livrer(true); });
    connect(m_whatsapp, &Bouton::clicked, this, [this] { livrer(false); });
    connect(m_vente, &RequeteVivante::change, this, [this] {
        // There are two levels of absence: aUneValeur() is false while the query has not answered,
        // and an empty valeur() means it answered without finding the sale. A receipt is built
        // only when both are present, and the correction widget gets nullopt in either other case.
        if (m_vente->aUneValeur() && m_vente->valeur())
            construireTicket(*m_vente->valeur());
        m_correction->definirVente(m_vente->aUneValeur() ? m_vente->valeur() : std::nullopt);
        rafraichir();
    });
}

EcranVenteDetail::~EcranVenteDetail() = default;

// Takes the sale by value because the coroutine outlives the caller's row, which the next change
// may replace.
QCoro::Task<> EcranVenteDetail::construireTicket(Vente vente)
{
    QPointer<EcranVenteDetail> moi(this);
    // Numbers each build. If the row changes twice quickly, builds 1 and 2 overlap; whichever way
    // they finish, build 1 finds m_generation at 2 and drops its result.
    const int generation = ++m_generation;
    Fournisseurs &fournisseurs = m_fournisseurs;
    std::optional<TicketTexte> ticket;
    try {
        QCoro::Task<TicketEtTelephone> construction =
            ticketDeVente(&fournisseurs.baseProvider(), fournisseurs.sessionProvider().entreprise(), vente.id);
        ticket = (co_await std::move(construction)).first;
    } catch (const std::exception &e) {
        // The card then shows the sale's own figures.
        qWarning("Ticket de la vente %s : %s", qUtf8Printable(vente.id), e.what());
    }
    // Only the receipt of the latest row is shown.
    if (!moi || generation != m_generation)
        co_return;
    // After a failed build the ticket is empty and still replaces the previous one, so no outdated
    // receipt remains. Ticket and row are always set together, as the comparison in retranslate()
    // relies on the pair.
    m_ticket = std::move(ticket);
    m_venteDuTicket = std::move(vente);
    rafraichir();
}

void EcranVenteDetail::retranslate(const L &l)
{
    m_pdf->setText(l.t(TexteCommun::ticketPdf));
    m_whatsapp->setText(QStringLiteral("WhatsApp"));
    // Both levels must hold before the value is dereferenced below.
    const bool present = m_vente->aUneValeur() && m_vente->valeur().has_value();
    m_corps->setVisible(present);
    if (!present)
        return;
    const Vente &vente = *m_vente->valeur();
    m_numero->setText(vente.numero);
    const LibelleEtatVente etat = etatVente(l, vente);
    m_etat->setText(etat.texte);
    QPalette palette = m_etat->palette();
    palette.setColor(QPalette::WindowText, etat.couleur);
    m_etat->setPalette(palette);
    // A receipt from an earlier state of the row is not mixed with new figures: after a change,
    // the date and lines disappear until the new receipt is stored.
    const bool ticketAJour = m_ticket && m_venteDuTicket == vente;
    m_date->setVisible(ticketAJour);
    m_date->setText(ticketAJour ? m_ticket->date : QString());
    remplirCarte(l, vente);
}

// Rebuilds the card from nothing on each call. takeAt() hands over the layout item, which must be
// deleted here, but not its widget, which is released separately through deleteLater() once
// control is back in the event loop.
void EcranVenteDetail::remplirCarte(const L &l, const Vente &vente)
{
    while (QLayoutItem *element = m_lignes->takeAt(0)) {
        if (QWidget *w = element->widget())
            w->deleteLater();
        delete element;
    }
    const bool ticketAJour = m_ticket && m_venteDuTicket == vente;
    if (ticketAJour) {
        // A line reads article — packaging × quantity, for instance "Riz — Sac × 2", with the
        // amount in the sale's currency on the right.
        for (const LigneTicket &ligne : m_ticket->lignes)
            rangee(ligne.article + QStringLiteral(" — ") + ligne.conditionnement + QStringLiteral(" × ")
                    + quantiteSure(ligne.quantite),
                montantAffiche(ligne.montant, vente.devise));
        auto *trait = new QFrame(m_carte);
        trait->setObjectName(QStringLiteral("trait"));
        trait->setFrameShape(QFrame::HLine);
        trait->setForegroundRole(QPalette::Mid);
        m_lignes->addWidget(trait);
    }
    // The total comes from the sale and is shown with or without a receipt, so the card is never
    // empty.
    rangee(l.t(TexteCommun::total), montantAffiche(vente.total, vente.devise), true);
    if (ticketAJour) {
        // Each payment carries its own currency, which may differ from that of the sale.
        for (const auto &[montant, devise] : m_ticket->paiements)
            rangee(l.t(TexteCommun::paiements), montantAffiche(montant, devise));
    }
    if (vente.rendu > 0)
        rangee(l.t(TexteCommun::aRendre), montantAffiche(vente.rendu, vente.devise));
    if (vente.resteDu > 0)
        rangee(l.t(TexteCommun::resteDu), montantAffiche(vente.resteDu, vente.devise));
}

// The label takes the spare width and wraps, while the value keeps its natural width on the right.
// The row goes into m_lignes, from which the next remplirCarte() removes it.
void EcranVenteDetail::rangee(const QString &libelle, const QString &valeur, bool gras)
{
    auto *ligne = new QWidget(m_carte);
    ligne->setObjectName(QStringLiteral("rangee"));
    auto *gauche = new QLabel(libelle, ligne);
    gauche->setObjectName(QStringLiteral("libelle"));
    gauche->setWordWrap(true);
    auto *droite = new QLabel(valeur, ligne);
    droite->setObjectName(QStringLiteral("valeur"));
    droite->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (gras)
        droite->setFont(police(droite->font(), Typo::Corps, QFont::Bold));
    auto *disposition = new QHBoxLayout(ligne);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(Espace::m);
    disposition->addWidget(gauche, 1);
    disposition->addWidget(droite);
    m_lignes->addWidget(ligne);
}

// Everything the delivery needs is copied into locals first, since the screen may be closed while
// the share is under way. The delivery then runs to its end, and only the error message is given
// up.
QCoro::Task<> EcranVenteDetail::livrer(bool pdf)
{
    QPointer<EcranVenteDetail> moi(this);
    Fournisseurs *fournisseurs = &m_fournisseurs;
    const QString venteId = m_venteId;
    std::exception_ptr erreur;
    try {
        QCoro::Task<> livraison = pdf ? partagerTicket(fournisseurs, venteId) : envoyerWhatsApp(fournisseurs, venteId);
        co_await std::move(livraison);
    } catch (...) {
        // A failed share or a refused link is said, never left to escape the tap.
        erreur = std::current_exception();
    }
    if (!erreur || !moi)
        co_return;
    if (Navigateur *navigateur = Navigateur::de(moi))
        navigateur->montrerMessage(messageErreur(erreur, {}, "Ticket", texteRienEnregistre, L::chercher(moi)));
}
