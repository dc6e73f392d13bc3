/*
 * Shows the batches of the current agency as cards, under a row of status chips and with a
 * floating button that opens the planning screen. suivreAgence() opens the live query on the
 * batches; its changes, a chip or a new language then lead to actualiser(), which filters the
 * batches in memory, reads their products and replaces the model's rows. The view asks the model
 * for the parts of a card, and the model passes each question to donnee(). Refreshes can overlap
 * while they wait for products, so m_generation lets only the latest one draw.
 */
#include "ui/ecrans/production/EcranProduction.h"

#include <QButtonGroup>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <algorithm>

#include "domaine/SaisieLot.h"
#include "domaine/Statuts.h"
#include "donnees/base/Base.h"
#include "donnees/requetes/RequetesProduction.h"
#include "donnees/session/DevisePrix.h"
#include "donnees/session/Session.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/ModeleListeVivante.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/production/DelegueLot.h"
#include "ui/ecrans/production/EcranFicheLot.h"
#include "ui/ecrans/production/EcranNouveauLot.h"
#include "ui/ecrans/production/StatutLot.h"
#include "ui/ecrans/production/TextesProduction.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Style.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/DelegueProduit.h"
#include "ui/widgets/DispositionFlux.h"
#include "ui/widgets/EtatVide.h"
#include "ui/widgets/PhotosCartes.h"
#include "ui/widgets/Puce.h"

namespace
{

// The chips in order: key, status (none for all) and label.
struct Filtre {
    const char16_t *cle;
    std::optional<QLatin1StringView> statut;
    Texte libelle;
};
// A row's position is also its button id in the group and its index in m_puces, so the tap and the
// translation both rely on this order. The unfiltered row must stay first: the constructor checks
// chip 0 while m_filtre starts empty.
const Filtre filtres[] = {
    { u"filtreTous", std::nullopt, TexteCommun::tous },
    { u"filtrePrevision", std::optional(statutLot::prevision), TexteCommun::prevision },
    { u"filtreEnCours", std::optional(statutLot::enCours), TexteCommun::enCours },
    { u"filtreClotures", std::optional(statutLot::cloture), { u"Clôturés", u"Closed", u"Yaliyofungwa" } },
    { u"filtreAnnules", std::optional(statutLot::annule), { u"Annulés", u"Cancelled", u"Yaliyoghairiwa" } },
};

// The quantity line of a card: the obtained quantity, in the packaging it was counted in, once there is one; else
// the target.
QString texteQuantite(const L &l, const Lot &lot)
{
    // Target and result can be counted in different units, so each takes its own from the details.
    // Presence decides, not size: an obtained quantity of zero still replaces the target.
    const nlohmann::ordered_json details = Production::detailsDe(lot);
    if (lot.quantiteObtenue)
        return Production::quantiteEtUnite(*lot.quantiteObtenue, Production::uniteObtenue(details))
            + l.t(u" obtenus", u" obtained", u" zimepatikana");
    return Production::quantiteEtUnite(lot.quantiteVisee, Details::texte(details, "unite"))
        + l.t(u" visés", u" targeted", u" zinalengwa");
}

}

// The model's row function goes through donnee(), which reads m_photos, a member built after the
// model. This holds because no row exists before the refresh that ends the constructor.
EcranProduction::EcranProduction(Fournisseurs &fournisseurs, QWidget *parent)
    : PageEcran(parent, Barre::Sans, Corps::Fixe)
    , m_fournisseurs(fournisseurs)
    , m_titre(new QLabel(this))
    , m_filtres(new QWidget(this))
    , m_groupeFiltres(new QButtonGroup(this))
    , m_vide(new EtatVide(QStringLiteral("precision_manufacturing"), this))
    , m_liste(new QListView(this))
    , m_delegue(new DelegueLot(m_liste))
    , m_modele(new ModeleListeVivante<LotAffiche, QString>([](const LotAffiche &a) { return a.lot.id; },
          [this](const LotAffiche &a, int role) { return donnee(a, role); },
          this))
    , m_nouveau(new Bouton(Bouton::Style::Plein, QString(), this))
    , m_photos(new PhotosCartes(
          fournisseurs.chargeurImages(),
          [&fournisseurs] { return fournisseurs.sessionProvider().code().value_or(QString()); },
          DelegueLot::cote * 2,
          this))
{
    setObjectName(QStringLiteral("EcranProduction"));
    m_titre->setObjectName(QStringLiteral("titreProduction"));
    m_titre->setFont(police(font(), Typo::GrandTitre, QFont::ExtraBold));
    m_vide->setObjectName(QStringLiteral("aucunLot"));
    m_nouveau->setObjectName(QStringLiteral("nouveauLot"));
    m_nouveau->definirIcone(QStringLiteral("add"));

    // The chips wrap onto a second line rather than widen the page.
    m_filtres->setObjectName(QStringLiteral("filtresLots"));
    auto *flux = new DispositionFlux(m_filtres, Espace::s);
    flux->setContentsMargins(0, 0, 0, 0);
    m_groupeFiltres->setExclusive(true);
    for (int i = 0; i < int(std::size(filtres)); ++i) {
        auto *puce = new Puce(QString(), m_filtres);
        puce->setObjectName(QString::fromUtf16(filtres[i].cle));
        puce->setChecked(i == 0);
        m_groupeFiltres->addButton(puce, i);
        flux->addWidget(puce);
        m_puces.append(puce);
    }

    m_liste->setObjectName(QStringLiteral("listeLots"));
    m_liste->setModel(m_modele);
    // Leaves room under the last card, so that it can scroll clear of the button floating over the
    // list.
    m_delegue->definirMargeBas(margeBoutonFlottant);
    m_liste->setItemDelegate(m_delegue);
    // A photo that arrives needs no new rows: the repaint asks donnee() for it again.
    connect(m_photos, &PhotosCartes::arrivee, m_liste->viewport(), qOverload<>(&QWidget::update));
    m_liste->setFrameShape(QFrame::NoFrame);
    m_liste->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_liste->setResizeMode(QListView::Adjust);
    // The last card is taller by the button's margin, so the view must not reuse the size of one
    // card for the others.
    m_liste->setUniformItemSizes(false);
    m_liste->setMouseTracking(true);
    m_liste->viewport()->setAutoFillBackground(false);

    ajouter(m_titre);
    ajouter(m_filtres);
    ajouter(m_vide, 1);
    ajouter(m_liste, 1);
    // The button lies outside the page's layout and overlaps the list, so it must be stacked above
    // it to be seen and tapped.
    m_nouveau->raise();

    connect(m_groupeFiltres, &QButtonGroup::idClicked, this, [this](int index) {
        if (index < 0 || index >= int(std::size(filtres)))
            return;
        const auto &statut = filtres[index].statut;
        // An empty m_filtre means no filtering. The batches are already in memory, so a chip needs
        // a new pass of actualiser() but no new batch query.
        m_filtre = statut ? std::optional(QString(*statut)) : std::nullopt;
        actualiser();
    });
    connect(m_liste, &QListView::activated, this, [this](const QModelIndex &index) {
        if (Navigateur *navigateur = Navigateur::de(this); navigateur && index.isValid())
            navigateur->pousser(new EcranFicheLot(m_fournisseurs, m_modele->ligne(index.row()).lot.id));
    });
    // A click is relayed as an activation, so mouse and keyboard open the batch sheet through the
    // one handler above.
    connect(m_liste, &QListView::clicked, m_liste, &QListView::activated);
    connect(m_nouveau, &Bouton::clicked, this, [this] {
        if (auto *navigateur = Navigateur::de(this))
            navigateur->pousser(new EcranNouveauLot(m_fournisseurs));
    });
    connect(&fournisseurs.agenceCouranteProvider(), &SignalChangement::change, this, &EcranProduction::suivreAgence);
    connect(&fournisseurs.rafraichirProvider(), &SignalChangement::change, this, &EcranProduction::rafraichir);
    // Kept last: it runs a first refresh at once, which uses the list, the empty state and the
    // model set up above.
    suivreAgence();
}

EcranProduction::~EcranProduction() = default;

const std::optional<QString> &EcranProduction::filtreStatut() const
{
    return m_filtre;
}

QStringList EcranProduction::lotsAffiches() const
{
    QStringList ids;
    for (const LotAffiche &a : m_modele->lignes())
        ids.append(a.lot.id);
    return ids;
}

QModelIndex EcranProduction::indexLot(const QString &lotId) const
{
    const auto &lignes = m_modele->lignes();
    const auto trouve =
        std::find_if(lignes.begin(), lignes.end(), [&lotId](const LotAffiche &a) { return a.lot.id == lotId; });
    return trouve == lignes.end() ? QModelIndex() : m_modele->index(int(trouve - lignes.begin()));
}

// Replaces the live query when the agency really changes; a signal that brings the same agency
// leaves the query alone. m_agenceSuivie tells "nothing followed yet" from "no agency", both of
// which leave m_agence empty: without it the first call without an agency would return early and
// no batch would ever load.
void EcranProduction::suivreAgence()
{
    const std::optional<QString> agence = m_fournisseurs.agenceCouranteProvider().valeurOu(std::nullopt);
    if (m_agenceSuivie && agence == m_agence)
        return;
    m_agenceSuivie = true;
    m_agence = agence;
    // Deleting the old query also drops its connection, so it can no longer trigger a refresh. A
    // refresh still waiting for products works on its own copies of the batches and does not need
    // it.
    delete m_lots;
    m_lots = RequetesProduction(m_fournisseurs.baseProvider()).lots(m_agence, this);
    connect(m_lots, &RequeteVivante::change, this, &EcranProduction::actualiser);
    // Does not wait for the new query's first change: while it has no value the list is emptied,
    // so the former agency's cards do not linger.
    actualiser();
}

void EcranProduction::resizeEvent(QResizeEvent *evenement)
{
    PageEcran::resizeEvent(evenement);
    placerBouton();
    m_liste->doItemsLayout();
}

// Pins the button to the bottom right corner, Espace::l away from both edges. Its size comes from
// its text, so this runs after a translation as well as after a resize.
void EcranProduction::placerBouton()
{
    const QSize taille = m_nouveau->sizeHint();
    m_nouveau->setGeometry(
        width() - taille.width() - Espace::l, height() - taille.height() - Espace::l, taille.width(), taille.height());
}

void EcranProduction::retranslate(const L &l)
{
    m_titre->setText(l.t(TexteCommun::production));
    for (int i = 0; i < m_puces.size(); ++i)
        m_puces.at(i)->setText(l.t(filtres[i].libelle));
    m_vide->definir(l.t(u"Aucun lot pour l'instant.", u"No batch yet.", u"Hakuna kundi bado."), QString());
    m_nouveau->setText(l.t(TexteProduction::nouveauLot));
    // Must follow the new text, which changes the width the button asks for.
    placerBouton();
    actualiser();
}

// Answers the view's question about one part of a card. Texts are made on demand and not stored in
// the rows, so a repaint is enough to show them in another language.
QVariant EcranProduction::donnee(const LotAffiche &a, int role) const
{
    const L *l = L::chercher(this);
    if (!l)
        return {};
    const Lot &lot = a.lot;
    switch (role) {
    case Qt::DisplayRole:
        return a.produit ? a.produit->nom : QStringLiteral("—");
    case Qt::AccessibleTextRole:
        return QString((a.produit ? a.produit->nom : QStringLiteral("—")) + QStringLiteral(", ")
            + lot.numero.value_or(l->t(TexteCommun::provisoire)));
    case DelegueLot::RoleId:
        return lot.id;
    case DelegueLot::RoleNumero:
        return lot.numero.value_or(l->t(TexteCommun::provisoire));
    case DelegueLot::RoleStatut:
        return Production::statutLot(*l, lot.statut).libelle;
    case DelegueLot::RoleCouleurStatut:
        return Production::statutLot(*l, lot.statut).couleur;
    case DelegueLot::RoleQuantite:
        return texteQuantite(*l, lot);
    case DelegueLot::RoleCout:
        // The final cost wins as soon as there is one, else the planned cost stands in. The legend
        // below makes the same test, so the amount and its caption always agree.
        return Production::montant(
            lot.coutTotal.value_or(lot.coutPrevu), devisePrincipale(m_fournisseurs.sessionProvider()));
    case DelegueLot::RoleLegendeCout:
        return l->t(lot.coutTotal ? TexteProduction::coutTotal : TexteProduction::coutPrevu);
    // Both photo roles share one lookup, and the flag says whether the picture itself or its state
    // is wanted. A batch without a known product asks with no photo.
    case DelegueLot::RoleEtatPhoto:
    case DelegueLot::RolePhoto:
        return m_photos->donnee(a.produit ? a.produit->photo : std::nullopt, role == DelegueLot::RolePhoto);
    default:
        return {};
    }
}

// Runs to its end in one go when no product has to be read; otherwise it suspends, and the screen
// may change or vanish meanwhile. Everything needed after the wait is therefore held in locals,
// and members are read again only after the check that follows it.
QCoro::Task<> EcranProduction::actualiser()
{
    const quint64 generation = ++m_generation;
    QPointer<EcranProduction> moi(this);
    std::vector<Lot> gardes;
    if (m_lots && m_lots->aUneValeur()) {
        for (const Lot &lot : m_lots->valeur()) {
            if (!m_filtre || lot.statut == *m_filtre)
                gardes.push_back(lot);
        }
    }
    // One read for the products of every card.
    std::vector<QString> ids;
    // Each product is asked for once: three batches of products A, B and A give the ids A and B.
    for (const Lot &lot : gardes) {
        if (std::find(ids.begin(), ids.end(), lot.produitId) == ids.end())
            ids.push_back(lot.produitId);
    }
    std::vector<Article> produits;
    if (!ids.empty()) {
        try {
            auto lecture = RequetesProduction(m_fournisseurs.baseProvider()).articles(std::move(ids));
            produits = co_await std::move(lecture);
        } catch (const std::exception &e) {
            // The cards still show, with "—" for their products.
            qWarning("Produits des lots : %s", e.what());
        }
    }
    // The pointer is tested first, since m_generation belongs to the screen. For example, refresh
    // 4 is waiting when a chip starts refresh 5: on waking, 4 finds m_generation at 5 and leaves
    // the cards to it.
    if (!moi || generation != m_generation)
        co_return;

    std::vector<LotAffiche> lignes;
    lignes.reserve(gardes.size());
    for (Lot &lot : gardes) {
        // Looked up before the batch is moved into its row, because the search reads its product
        // id.
        const auto produit =
            std::find_if(produits.begin(), produits.end(), [&lot](const Article &a) { return a.id == lot.produitId; });
        lignes.push_back({ std::move(lot), produit == produits.end() ? std::nullopt : std::optional(*produit) });
    }
    const bool vide = lignes.empty();
    // Shown first, so that the cards are measured on the width the view really has.
    m_vide->setVisible(vide);
    m_liste->setVisible(!vide);
    m_modele->remplacer(std::move(lignes));
    // The last card changes: its room for the button goes with it; a language change alters every card's texts.
    m_liste->doItemsLayout();
    m_liste->viewport()->update();
}

void EcranProduction::showEvent(QShowEvent *evenement)
{
    PageEcran::showEvent(evenement);
    // The view's width is final only now: measure the cards again.
    m_liste->doItemsLayout();
}
