/*
 * Builds the widgets of one cart line and arranges them in three bands: thumbnail, texts and
 * amount on top, packaging chips in the middle, price and quantity buttons at the bottom. The row
 * holds no cart logic and connects no signal; its children are public, for other code to fill and
 * connect. Only the thumbnail has behaviour of its own, made on the first call to definirVignette
 * and then kept.
 */
#include "ui/ecrans/caisse/RangeeLignePanier.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "donnees/session/Session.h"
#include "ui/ecrans/caisse/BoutonIconePanier.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"
#include "ui/widgets/ChampTexte.h"
#include "ui/widgets/DispositionFlux.h"
#include "ui/widgets/PhotoArticle.h"
#include "ui/widgets/ReglesWidgets.h"

// flux is built on puces, and members are initialised in declaration order, so puces must stay
// declared before flux in the header.
RangeeLignePanier::RangeeLignePanier(const QString &conditionnementId, QWidget *parent)
    : QWidget(parent)
    , cle(conditionnementId)
    , vignette(new QWidget(this))
    , nom(new QLabel(this))
    , stock(new QLabel(this))
    , manque(new QLabel(this))
    , montant(new QLabel(this))
    , retirer(boutonIconePanier(QStringLiteral("delete_outline"), this))
    , puces(new QWidget(this))
    , flux(new DispositionFlux(puces, Espace::s))
    , prix(new ChampTexte(QString(), {}, this))
    , prixTexte(new QLabel(this))
    , moins(boutonIconePanier(QStringLiteral("remove"), this))
    , quantite(new QLabel(this))
    , plus(boutonIconePanier(QStringLiteral("add"), this))
{
    setObjectName(conditionnementId);
    ReglesWidgets::compterChaqueClic(moins);
    ReglesWidgets::compterChaqueClic(plus);
    nom->setFont(police(font(), Typo::Libelle, QFont::Bold));
    nom->setWordWrap(true);
    stock->setForegroundRole(QPalette::PlaceholderText);
    stock->setWordWrap(true);
    manque->setWordWrap(true);
    manque->hide();
    montant->setFont(police(font(), Typo::Libelle, QFont::Black));
    montant->setAlignment(Qt::AlignRight | Qt::AlignTop);
    quantite->setFont(police(font(), Typo::Libelle, QFont::Black));
    quantite->setAlignment(Qt::AlignCenter);
    quantite->setMinimumWidth(36);
    prix->editeur()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The field takes what the quantity buttons leave, down to a few digits, so the row fits a phone.
    prix->setSizePolicy(QSizePolicy::Ignored, prix->sizePolicy().verticalPolicy());
    // With the Ignored policy the size hint no longer counts; this minimum is what keeps the field
    // from shrinking to nothing.
    prix->setMinimumWidth(2 * Hauteur::champ);
    prix->definirSuivant(false);
    vignette->setFixedSize(48, 48);
    // Left empty here: definirVignette later adds its widget through this layout, so the layout
    // must exist before that call.
    auto *dispositionVignette = new QVBoxLayout(vignette);
    dispositionVignette->setContentsMargins(0, 0, 0, 0);
    puces->hide();

    auto *textes = new QVBoxLayout;
    textes->setSpacing(2);
    textes->addWidget(nom);
    textes->addWidget(stock);
    textes->addWidget(manque);
    auto *droite = new QVBoxLayout;
    droite->setSpacing(0);
    droite->addWidget(montant);
    droite->addWidget(retirer, 0, Qt::AlignRight);
    auto *haut = new QHBoxLayout;
    haut->setSpacing(Espace::m);
    haut->addWidget(vignette, 0, Qt::AlignTop);
    haut->addLayout(textes, 1);
    haut->addLayout(droite);

    auto *bas = new QHBoxLayout;
    bas->setSpacing(Espace::s);
    // The field and the label have the same stretch. A hidden widget takes no room in a layout, so
    // when only one is visible it gets all the width beside the quantity buttons.
    bas->addWidget(prix, 1);
    bas->addWidget(prixTexte, 1);
    bas->addWidget(moins, 0, Qt::AlignBottom);
    bas->addWidget(quantite, 0, Qt::AlignBottom);
    bas->addWidget(plus, 0, Qt::AlignBottom);
    // Same height as the two buttons, so the centred number lines up with their icons.
    quantite->setFixedHeight(Hauteur::champ - 8);
    for (QToolButton *b : { moins, plus }) {
        b->setFixedSize(Hauteur::champ - 8, Hauteur::champ - 8);
        b->setAutoRaise(false);
    }

    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, Espace::s, 0, Espace::s);
    colonne->setSpacing(Espace::s);
    colonne->addLayout(haut);
    colonne->addWidget(puces);
    colonne->addLayout(bas);
}

// Only the first call has an effect, which makes it cheap to repeat at each redraw. A different
// photo or accent passed later is ignored for the life of the row.
void RangeeLignePanier::definirVignette(
    Fournisseurs &fournisseurs, const std::optional<QString> &photo, const QColor &accent)
{
    if (m_vignetteFaite)
        return;
    m_vignetteFaite = true;
    if (photo) {
        // A session without a code passes an empty string instead of failing.
        const QString code = fournisseurs.sessionProvider().code().value_or(QString());
        vignette->layout()->addWidget(new PhotoArticle(fournisseurs.chargeurImages(), code, *photo, 12, vignette));
        return;
    }
    auto *icone = new QLabel(vignette);
    icone->setObjectName(QStringLiteral("vignetteSansPhoto"));
    icone->setAlignment(Qt::AlignCenter);
    icone->setPixmap(Icones::pixmap(u"inventory_2", 26, accent, devicePixelRatioF()));
    icone->setStyleSheet(QStringLiteral("background: %1; border-radius: 12px;").arg(css(accent, 0.12)));
    vignette->layout()->addWidget(icone);
}
