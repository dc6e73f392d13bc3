#include "ui/ecrans/production/EcranProduction.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "domaine/Statuts.h"
#include "donnees/base/Base.h"
#include "donnees/requetes/RequetesProduction.h"
#include "donnees/session/Session.h"
#include "l10n/L.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/production/CarteLot.h"
#include "ui/ecrans/production/EcranNouveauLot.h"
#include "ui/ecrans/production/SaisieLot.h"
#include "ui/ecrans/production/TextesProduction.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Style.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/EtatVide.h"
#include "ui/widgets/Puce.h"

namespace
{

// The chips in order: key, status (none for all) and label.
struct Filtre {
    const char16_t *cle;
    std::optional<QLatin1StringView> statut;
    Texte libelle;
};
const Filtre filtres[] = {
    { u"filtreTous", std::nullopt, { u"Tous", u"All", u"Zote" } },
    { u"filtrePrevision", std::optional(statutLot::prevision), { u"Prévision", u"Planned", u"Mpango" } },
    { u"filtreEnCours", std::optional(statutLot::enCours), { u"En cours", u"In progress", u"Inaendelea" } },
    { u"filtreClotures", std::optional(statutLot::cloture), { u"Clôturés", u"Closed", u"Yaliyofungwa" } },
    { u"filtreAnnules", std::optional(statutLot::annule), { u"Annulés", u"Cancelled", u"Yaliyoghairiwa" } },
};

}

EcranProduction::EcranProduction(Fournisseurs &fournisseurs, QWidget *parent)
    : PageEcran(parent, Barre::Sans)
    , m_fournisseurs(fournisseurs)
    , m_titre(new QLabel(this))
    , m_filtres(new RangeePuces(this))
    , m_vide(new EtatVide(QStringLiteral("precision_manufacturing"), this))
    , m_liste(new QWidget(this))
    , m_listeDisposition(new QVBoxLayout(m_liste))
    , m_nouveau(new Bouton(Bouton::Style::Plein, QString(), this))
{
    setObjectName(QStringLiteral("EcranProduction"));
    m_titre->setObjectName(QStringLiteral("titreProduction"));
    m_titre->setFont(police(font(), Typo::GrandTitre, QFont::ExtraBold));
    m_filtres->setObjectName(QStringLiteral("filtresLots"));
    m_vide->setObjectName(QStringLiteral("aucunLot"));
    m_liste->setObjectName(QStringLiteral("listeLots"));
    m_listeDisposition->setContentsMargins(0, 0, 0, 0);
    m_listeDisposition->setSpacing(10);
    m_nouveau->setObjectName(QStringLiteral("nouveauLot"));
    m_nouveau->definirIcone(QStringLiteral("add"));

    QList<std::pair<QString, QString>> puces;
    for (const Filtre &filtre : filtres)
        puces.append({ QString::fromUtf16(filtre.cle), QString() });
    m_filtres->definirPuces(puces);

    // Five chips are wider than a phone: they scroll sideways instead of widening the page.
    auto *defilementFiltres = new QScrollArea(this);
    defilementFiltres->setObjectName(QStringLiteral("defilementFiltres"));
    defilementFiltres->setWidget(m_filtres);
    defilementFiltres->setWidgetResizable(true);
    defilementFiltres->setFrameShape(QFrame::NoFrame);
    defilementFiltres->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    defilementFiltres->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    defilementFiltres->setFixedHeight(m_filtres->sizeHint().height() + Espace::m);

    reserverBas(margeBoutonFlottant);
    ajouter(m_titre);
    ajouter(defilementFiltres);
    ajouter(m_vide);
    ajouter(m_liste);
    m_nouveau->raise();

    connect(m_filtres, &RangeePuces::choixChange, this, [this](int index) {
        if (index < 0 || index >= int(std::size(filtres)))
            return;
        const auto &statut = filtres[index].statut;
        m_filtre = statut ? std::optional(QString(*statut)) : std::nullopt;
        actualiser();
    });
    connect(m_nouveau, &Bouton::clicked, this, [this] {
        if (auto *navigateur = Navigateur::de(this))
            navigateur->pousser(new EcranNouveauLot(m_fournisseurs));
    });
    connect(&fournisseurs.agenceCouranteProvider(), &SignalChangement::change, this, &EcranProduction::suivreAgence);
    connect(&fournisseurs.rafraichirProvider(), &SignalChangement::change, this, &EcranProduction::rafraichir);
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
    for (int i = 0; i < m_listeDisposition->count(); ++i) {
        if (auto *carte = qobject_cast<CarteLot *>(m_listeDisposition->itemAt(i)->widget()))
            ids.append(carte->lot().id);
    }
    return ids;
}

void EcranProduction::suivreAgence()
{
    const std::optional<QString> agence = m_fournisseurs.agenceCouranteProvider().valeurOu(std::nullopt);
    if (m_agenceSuivie && agence == m_agence)
        return;
    m_agenceSuivie = true;
    m_agence = agence;
    delete m_lots;
    m_lots = RequetesProduction(m_fournisseurs.baseProvider()).lots(m_agence, this);
    connect(m_lots, &RequeteVivante::change, this, &EcranProduction::actualiser);
    actualiser();
}

void EcranProduction::resizeEvent(QResizeEvent *evenement)
{
    PageEcran::resizeEvent(evenement);
    placerBouton();
}

void EcranProduction::placerBouton()
{
    const QSize taille = m_nouveau->sizeHint();
    m_nouveau->setGeometry(
        width() - taille.width() - Espace::l, height() - taille.height() - Espace::l, taille.width(), taille.height());
}

void EcranProduction::retranslate(const L &l)
{
    m_titre->setText(l.t(TexteProduction::production));
    QStringList libelles;
    for (const Filtre &filtre : filtres)
        libelles.append(l.t(filtre.libelle));
    m_filtres->reetiqueter(libelles);
    m_vide->definir(l.t(u"Aucun lot pour l'instant.", u"No batch yet.", u"Hakuna kundi bado."), QString());
    m_nouveau->setText(l.t(TexteProduction::nouveauLot));
    placerBouton();
    actualiser();
}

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
    if (!moi || generation != m_generation)
        co_return;
    const L *l = L::chercher(this);
    if (!l)
        co_return;

    while (QLayoutItem *element = m_listeDisposition->takeAt(0)) {
        if (QWidget *w = element->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete element;
    }
    const QString devise = Production::devisePrincipale(m_fournisseurs.sessionProvider());
    for (const Lot &lot : gardes) {
        const auto produit =
            std::find_if(produits.begin(), produits.end(), [&lot](const Article &a) { return a.id == lot.produitId; });
        m_listeDisposition->addWidget(new CarteLot(m_fournisseurs,
            *l,
            lot,
            produit == produits.end() ? std::nullopt : std::optional(*produit),
            devise,
            m_liste));
    }
    m_vide->setVisible(gardes.empty());
    m_liste->setVisible(!gardes.empty());
}
