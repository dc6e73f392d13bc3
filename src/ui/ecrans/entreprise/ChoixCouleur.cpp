/*
 * Lets the user pick a company colour from a grid of swatches or by typing its code. Both ways end
 * in repondre(), which closes the sheet through the Navigateur with the colour as its result.
 * pastille() draws the round swatches and is static, so that other screens can show the same ones.
 */
#include "ui/ecrans/entreprise/ChoixCouleur.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/Navigateur.h"
#include "ui/theme/Couleurs.h"
#include "ui/theme/Icones.h"
#include "ui/theme/PaletteEntreprise.h"
#include "ui/theme/Style.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/ChampTexte.h"

namespace
{

constexpr int diametrePalette = 40;
constexpr int parLigne = 8;

}

QPixmap ChoixCouleur::pastille(const QString &couleur, int diametre, qreal ratio, bool stylo)
{
    // Sized in device pixels, then drawn in logical ones: diameter 40 at ratio 2 gives an 80 by 80
    // image painted as 40 by 40.
    QPixmap image(QSize(diametre, diametre) * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(themeCourant().bordure, 1));
    p.setBrush(couleurHex(couleur));
    // The half-pixel inset keeps the 1-wide outline, which is centred on the edge, wholly inside
    // the image.
    p.drawEllipse(QRectF(0.5, 0.5, diametre - 1, diametre - 1));
    if (stylo) {
        // Black or white, whichever reads on that one colour.
        const int icone = diametre / 2;
        // Centres the pen: diameter 40 gives an icon of 20 and a margin of 10.
        const int marge = (diametre - icone) / 2;
        p.drawPixmap(marge, marge, Icones::pixmap(u"edit", icone, texteSurDegrade({ couleur }), ratio));
    }
    // Ended by hand because `p` would otherwise still be painting on the image when it is
    // returned.
    p.end();
    return image;
}

ChoixCouleur::ChoixCouleur(const QString &couleur, QWidget *parent)
    : Traduisible(parent)
    , m_code(new ChampTexte(QStringLiteral("codeCouleur"), QStringLiteral("palette"), this))
    , m_enregistrer(new Bouton(Bouton::Style::Plein, QString(), this))
{
    setObjectName(QStringLiteral("choixCouleur"));
    m_enregistrer->setObjectName(QStringLiteral("enregistrerCouleur"));
    m_code->definirTexte(couleur);
    m_code->definirSuivant(false);

    auto *grille = new QGridLayout;
    grille->setSpacing(Espace::s);
    const QStringList &couleurs = paletteEntreprise();
    for (qsizetype i = 0; i < couleurs.size(); ++i) {
        auto *pastille = new QToolButton(this);
        pastille->setObjectName(QStringLiteral("palette") + couleurs.at(i));
        pastille->setAutoRaise(true);
        pastille->setFixedSize(diametrePalette + 4, diametrePalette + 4);
        pastille->setIconSize(QSize(diametrePalette, diametrePalette));
        // The class name is required here, since the local button `pastille` hides the static
        // method.
        pastille->setIcon(QIcon(ChoixCouleur::pastille(couleurs.at(i), diametrePalette, devicePixelRatioF(), false)));
        pastille->setCursor(Qt::PointingHandCursor);
        pastille->setToolTip(couleurs.at(i));
        // Fills row by row: index 9 lands in row 1, column 1.
        grille->addWidget(pastille, int(i / parLigne), int(i % parLigne));
        connect(pastille, &QToolButton::clicked, this, [this, c = couleurs.at(i)] { repondre(c); });
    }
    auto *saisie = new QHBoxLayout;
    saisie->setSpacing(Espace::m);
    saisie->addWidget(m_code, 1);
    saisie->addWidget(m_enregistrer, 0, Qt::AlignBottom);
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(Espace::l, Espace::l, Espace::l, Espace::l);
    colonne->setSpacing(Espace::l);
    colonne->addLayout(grille);
    colonne->addLayout(saisie);

    // Checks the code again because validating from the field does not go through the button,
    // whose disabled state would not stop it.
    auto valider = [this] {
        const QString code = m_code->texte().trimmed();
        if (couleurValide(code))
            repondre(code);
    };
    connect(m_code, &ChampTexte::texteChange, this, [this](const QString &texte) {
        m_enregistrer->setEnabled(couleurValide(texte.trimmed()));
    });
    connect(m_enregistrer, &Bouton::clicked, this, valider);
    m_code->definirSurValidation([valider](const QString &) { valider(); });
    // The initial text was set before the signal was connected, so the button's first state has to
    // be computed here.
    m_enregistrer->setEnabled(couleurValide(couleur.trimmed()));
}

ChoixCouleur::~ChoixCouleur() = default;

void ChoixCouleur::repondre(const QString &couleur)
{
    if (auto *navigateur = Navigateur::de(this))
        navigateur->fermer(this, couleur);
}

void ChoixCouleur::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    rafraichir();
}

void ChoixCouleur::retranslate(const L &l)
{
    m_code->definirLibelle(
        l.t(u"Code couleur (ex. #F97316)", u"Colour code (e.g. #F97316)", u"Msimbo wa rangi (mf. #F97316)"));
    m_enregistrer->setText(l.t(TexteCommun::enregistrer));
}
