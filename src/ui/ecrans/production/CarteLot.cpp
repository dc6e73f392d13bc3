/*
 * Lays out one production lot as a tappable card, with the product on the left and its cost on the
 * right. Everything is read from the lot in the constructor and never refreshed, so a changed lot
 * or language takes a new card. A tap goes through the navigator to the lot's own screen, which
 * receives only the lot's id.
 */
#include "ui/ecrans/production/CarteLot.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "domaine/Format.h"
#include "l10n/L.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/production/EcranFicheLot.h"
#include "ui/ecrans/production/PastilleStatut.h"
#include "ui/ecrans/production/SaisieLot.h"
#include "ui/ecrans/production/StatutLot.h"
#include "ui/ecrans/production/TextesProduction.h"
#include "ui/ecrans/produits/Vignette.h"
#include "ui/theme/Style.h"
#include "ui/widgets/Carte.h"

// The lot is moved into m_lot, so the body must read m_lot and never the emptied parameter. The
// product may be absent: the card then shows a dash for the name and passes no photo.
CarteLot::CarteLot(
    Fournisseurs &fournisseurs, const L &l, Lot lot, std::optional<Article> produit, const QString &devise, QWidget *parent)
    : QWidget(parent)
    , m_fournisseurs(fournisseurs)
    , m_lot(std::move(lot))
{
    setObjectName(QStringLiteral("carteLot_") + m_lot.id);
    const ThemeEntreprise &theme = themeCourant();
    auto *carte = new Carte(this);
    carte->setObjectName(QStringLiteral("carte"));
    carte->definirTouchable(true);
    connect(carte, &Carte::touchee, this, &CarteLot::ouvrir);

    auto *vignette = new Vignette(fournisseurs, produit ? produit->photo : std::nullopt, 56, carte);
    auto *nom = new QLabel(produit ? produit->nom : QStringLiteral("—"), carte);
    nom->setObjectName(QStringLiteral("nomProduit"));
    nom->setFont(police(font(), Typo::Corps, QFont::Bold));
    nom->setWordWrap(true);
    // A lot without a number yet shows the provisional wording in its place.
    auto *numero = new QLabel(m_lot.numero.value_or(l.t(TexteProduction::provisoire)), carte);
    numero->setObjectName(QStringLiteral("numeroLot"));
    numero->setFont(police(font(), Typo::Legende));
    numero->setStyleSheet(QStringLiteral("color: %1;").arg(css(theme.texteSecondaire)));
    auto *pastille = new PastilleStatut(Production::statutLot(l, m_lot.statut), carte);
    auto *quantite = new QLabel(texteQuantite(l, m_lot), carte);
    quantite->setObjectName(QStringLiteral("quantiteLot"));
    quantite->setFont(police(font(), Typo::Legende));

    // One flag chooses both the amount and its caption, so they cannot disagree. Planned 120 and
    // total 135 show 135 as the total cost; without a total, 120 shows as the planned one.
    const bool total = m_lot.coutTotal.has_value();
    auto *montant = new QLabel(Production::montant(total ? *m_lot.coutTotal : m_lot.coutPrevu, devise), carte);
    montant->setObjectName(QStringLiteral("coutLot"));
    montant->setFont(police(font(), Typo::Corps, QFont::ExtraBold));
    montant->setAlignment(Qt::AlignRight);
    auto *legende = new QLabel(l.t(total ? TexteProduction::coutTotal : TexteProduction::coutPrevu), carte);
    legende->setObjectName(QStringLiteral("legendeCout"));
    QFont petite = police(font(), Typo::Legende);
    // Slightly under the legend size: 12 pt becomes 11 pt.
    petite.setPointSizeF(petite.pointSizeF() * 11.0 / 12.0);
    legende->setFont(petite);
    legende->setAlignment(Qt::AlignRight);

    auto *statut = new QHBoxLayout;
    statut->setSpacing(Espace::s);
    statut->addWidget(pastille);
    statut->addWidget(quantite, 1);
    auto *milieu = new QVBoxLayout;
    milieu->setSpacing(Espace::xs);
    milieu->addWidget(nom);
    milieu->addWidget(numero);
    milieu->addLayout(statut);
    auto *droite = new QVBoxLayout;
    droite->setSpacing(Espace::xs);
    // With its twin below the caption, this stretch centres the cost vertically against the taller
    // middle column.
    droite->addStretch(1);
    droite->addWidget(montant);
    droite->addWidget(legende);
    droite->addStretch(1);
    auto *ligne = new QHBoxLayout;
    ligne->setSpacing(Espace::m);
    ligne->addWidget(vignette, 0, Qt::AlignTop);
    ligne->addLayout(milieu, 1);
    ligne->addLayout(droite);
    carte->colonne()->addLayout(ligne);

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(carte);
}

CarteLot::~CarteLot() = default;

const Lot &CarteLot::lot() const
{
    return m_lot;
}

// The quantity obtained, once known, replaces the target: a target of 10 with 8 obtained reads as
// 8 obtained. Each has its own unit, as the obtained one comes from uniteObtenue() and the
// target's from the "unite" detail. The suffixes start with a space because they are appended
// directly.
QString CarteLot::texteQuantite(const L &l, const Lot &lot)
{
    const nlohmann::ordered_json details = Production::detailsDe(lot);
    if (lot.quantiteObtenue)
        return Production::quantiteEtUnite(*lot.quantiteObtenue, Production::uniteObtenue(details))
            + l.t(u" obtenus", u" obtained", u" zimepatikana");
    return Production::quantiteEtUnite(lot.quantiteVisee, Details::texte(details, "unite"))
        + l.t(u" visés", u" targeted", u" zinalengwa");
}

void CarteLot::ouvrir()
{
    // The screen is created only once a navigator is found, so a card outside of one ignores the
    // tap and leaks nothing.
    if (auto *navigateur = Navigateur::de(this))
        navigateur->pousser(new EcranFicheLot(m_fournisseurs, m_lot.id));
}
