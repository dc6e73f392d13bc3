/*
 * Draws the page shown before a session as a scroll area holding a band, the caller's content and
 * a footer. The page keeps the company look, and a change of look, back action, palette or
 * language, like each showing, leads to redessiner. That method works out the colours, then passes
 * the look to Bandeau, which passes it on to Logo. Logo paints at once with what it has and
 * fetches the image in a coroutine, repainting when it arrives. redessiner needs the finished
 * widget tree, so the constructor calls it last.
 */
#include "ui/ecrans/acces/PagePresentation.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "config.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "plateforme/gui/ChargeurImages.h"
#include "ui/ecrans/acces/Apparence.h"
#include "ui/ecrans/acces/ChoixLangue.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Couleurs.h"
#include "ui/theme/CouleursPresentation.h"
#include "ui/theme/Icones.h"
#include "ui/widgets/BoutonIcone.h"
#include "ui/widgets/Initiales.h"

namespace
{

constexpr int diametreLogo = 84;
constexpr int hauteurBande = 26; // the strip of page background that closes the band

// Under the logo and again in the footer.
constexpr Texte slogan{ u"Stock, ventes et achats", u"Stock, sales and purchases", u"Hifadhi, mauzo na manunuzi" };

// Reads one text field of the look. No look, a look that is not an object, a missing key and a
// value that is not a string all give nullopt, so callers need a single fallback; an empty string
// counts as present.
std::optional<QString> texteDe(const std::optional<nlohmann::ordered_json> &apparence, const char *cle)
{
    if (!apparence || !apparence->is_object())
        return std::nullopt;
    const auto trouve = apparence->find(cle);
    if (trouve == apparence->end() || !trouve->is_string())
        return std::nullopt;
    return QString::fromStdString(trouve->get<std::string>());
}

// The product's symbol: a bold "Z" stroke in the product colours.
void peindreSymbole(QPainter &p, const QRectF &cadre)
{
    // The list must hold at least two colours, because at() does not accept an index past the end.
    const QStringList produit = CouleursPresentation::produit();
    QLinearGradient degrade(cadre.topLeft(), cadre.bottomRight());
    degrade.setColorAt(0, couleurHex(produit.at(0)));
    degrade.setColorAt(1, couleurHex(produit.at(1)));
    // Inset of the stroke from the frame. In the 84-pixel circle c is 21.84, so the Z runs from
    // about 22 to 62 on both axes, counted from the frame's corner.
    const qreal c = cadre.width() * 0.26;
    QPainterPath z;
    z.moveTo(cadre.left() + c, cadre.top() + c);
    z.lineTo(cadre.right() - c, cadre.top() + c);
    z.lineTo(cadre.left() + c, cadre.bottom() - c);
    z.lineTo(cadre.right() - c, cadre.bottom() - c);
    p.setPen(QPen(QBrush(degrade), cadre.width() * 0.11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(z);
    p.setPen(Qt::NoPen);
    p.setBrush(CouleursPresentation::orange());
    // The dot sits on the top right corner of the stroke. With a width of 84 its radius is 5.88,
    // against 4.62 for half the pen, so it covers the rounded corner.
    p.drawEllipse(QPointF(cadre.right() - c, cadre.top() + c), cadre.width() * 0.07, cadre.width() * 0.07);
}

// The white round logo: the product symbol, the company's logo image, or the initials of its name.
class Logo final : public QWidget
{
public:
    Logo(Fournisseurs &fournisseurs, QWidget *parent)
        : QWidget(parent)
        , m_fournisseurs(fournisseurs)
        , m_pastille(new QLabel(this))
    {
        setObjectName(QStringLiteral("logo"));
        setFixedSize(diametreLogo + 12, diametreLogo + 4);
        m_pastille->setObjectName(QStringLiteral("pastilleLogo"));
        m_pastille->setFixedSize(28, 28);
        m_pastille->move(diametreLogo - 16, 0);
        QPixmap pastille(QSize(28, 28) * 2);
        // 56 by 56 real pixels at ratio 2 let the code below draw in 28 by 28 logical units. The
        // ratio is set before the painter opens so that it takes these units.
        pastille.setDevicePixelRatio(2);
        pastille.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixmap is handed to the label.
            QPainter p(&pastille);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(Qt::white, 2));
            p.setBrush(CouleursPresentation::orange());
            p.drawEllipse(QRectF(1, 1, 26, 26));
            // The source rectangle counts the icon's own pixels: 32 by 32 covers a 16-pixel icon
            // drawn at ratio 2.
            p.drawPixmap(QRectF(6, 6, 16, 16), Icones::pixmap(u"storefront", 16, Qt::white), QRectF(0, 0, 32, 32));
        }
        m_pastille->setPixmap(pastille);
        m_pastille->hide();
    }

    // Chooses among three pictures: the product symbol without a look, the company image once
    // loaded, and initials in the meantime or when there is no image. The page calls this on each
    // redraw, so it must be cheap to repeat.
    void definir(const std::optional<nlohmann::ordered_json> &apparence, const QColor &premierePanneau)
    {
        m_sansApparence = !apparence.has_value();
        m_pastille->setVisible(apparence.has_value());
        m_initiales = initiales(texteDe(apparence, "nom").value_or(QStringLiteral("Zendaro")));
        m_couleurInitiales = couleurLisible(premierePanneau, Qt::white);
        const auto logo = texteDe(apparence, "logo");
        const auto code = texteDe(apparence, "code");
        QUrl url;
        // A logo path without a valid company code has no address: the initials stand in.
        if (logo && code && Config::codeValide(*code)) {
            try {
                url = QUrl(Config::urlPhoto(*code, *logo));
            } catch (const std::exception &) {
                url = QUrl();
            }
        }
        // The same address keeps the loaded image and starts no new request. A new one drops the
        // old image first, so one company's logo does not show under another's name while loading.
        if (url != m_url) {
            // Set before charger runs, because a QCoro task starts at once and compares its
            // address with m_url when the image comes.
            m_url = url;
            m_image = QImage();
            if (url.isValid())
                charger(url);
        }
        update();
    }

    [[nodiscard]] const QString &initialesAffichees() const
    {
        return m_initiales;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF cercle(6, 4, diametreLogo, diametreLogo);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 40));
        p.drawEllipse(cercle.translated(0, 2));
        p.setBrush(Qt::white);
        p.drawEllipse(cercle);
        QPainterPath clip;
        clip.addEllipse(cercle);
        // The clip comes after the shadow, which lies partly outside the circle, and keeps the
        // corners of an image from showing.
        p.setClipPath(clip);
        if (m_sansApparence) {
            peindreSymbole(p, cercle);
        } else if (!m_image.isNull()) {
            const QImage image = m_image.scaled(
                cercle.size().toSize() * devicePixelRatioF(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            QRectF source(QPointF(0, 0), image.size());
            source.moveCenter(QRectF(QPointF(0, 0), image.size()).center());
            p.drawImage(cercle, image, source);
        } else {
            QFont police = font();
            // Integer arithmetic: 84 * 2 / 5 gives 33 pixels.
            police.setPixelSize(diametreLogo * 2 / 5);
            police.setWeight(QFont::Black);
            p.setFont(police);
            p.setPen(m_couleurInitiales);
            p.drawText(cercle, Qt::AlignCenter, m_initiales);
        }
    }

private:
    // Loads the logo without blocking; definir does not wait for the task. The address is taken by
    // value because a reference could dangle once the coroutine is suspended. A failure leaves
    // m_image null, which paintEvent turns into initials.
    QCoro::Task<> charger(QUrl url)
    {
        // The widget may be destroyed during the wait; the guarded pointer then becomes null,
        // while a plain one would dangle.
        QPointer<Logo> moi(this);
        ChargeurImages &chargeur = m_fournisseurs.chargeurImages();
        QImage image;
        try {
            image = co_await chargeur.charger(url);
        } catch (const std::exception &) {
            // No image: the initials stay.
            co_return;
        }
        // A reply can also be out of date: if the look moved from A to B during the wait, m_url
        // holds B and A's image is dropped.
        if (!moi || moi->m_url != url)
            co_return;
        moi->m_image = image;
        moi->update();
    }

    Fournisseurs &m_fournisseurs;
    QLabel *const m_pastille;
    bool m_sansApparence = true;
    QString m_initiales;
    QColor m_couleurInitiales;
    QUrl m_url;
    QImage m_image;
};

}

// Header band of the page. definir sets what depends on the look and the theme, retraduire what
// depends on the language, and both fix the height again because either text can change it.
class PagePresentation::Bandeau final : public QWidget
{
public:
    Bandeau(Fournisseurs &fournisseurs, QWidget *parent)
        : QWidget(parent)
        , m_retour(new QToolButton(this))
        , m_choixLangue(new ChoixLangue(fournisseurs, this))
        , m_logo(new Logo(fournisseurs, this))
        , m_nom(new QLabel(this))
        , m_slogan(new QLabel(this))
    {
        setObjectName(QStringLiteral("bandeau"));
        m_retour->setObjectName(QStringLiteral("retour"));
        m_retour->setAutoRaise(true);
        m_retour->setFixedSize(40, 40);
        m_retour->setIconSize(QSize(24, 24));
        m_retour->setCursor(Qt::PointingHandCursor);
        m_retour->hide();
        m_nom->setObjectName(QStringLiteral("nomEntreprise"));
        m_slogan->setObjectName(QStringLiteral("slogan"));
        m_nom->setAlignment(Qt::AlignCenter);
        m_slogan->setAlignment(Qt::AlignCenter);
        m_nom->setWordWrap(true);
        m_slogan->setWordWrap(true);
        QFont grand = m_nom->font();
        grand.setPointSizeF(grand.pointSizeF() * 1.7);
        grand.setWeight(QFont::ExtraBold);
        m_nom->setFont(grand);

        auto *haut = new QHBoxLayout;
        haut->setContentsMargins(0, 0, 0, 0);
        haut->addWidget(m_retour, 0, Qt::AlignVCenter);
        haut->addWidget(m_choixLangue, 1, Qt::AlignCenter);
        // Keeps the chooser centred in the band whether the arrow shows or not.
        m_equilibre = new QWidget(this);
        m_equilibre->setFixedSize(40, 1);
        m_equilibre->hide();
        haut->addWidget(m_equilibre);

        auto *colonne = new QVBoxLayout(this);
        // The bottom margin is 26 + 10 = 36 pixels, which keeps the slogan above the strip painted
        // in the page colour.
        colonne->setContentsMargins(16, 14, 16, hauteurBande + 10);
        colonne->setSpacing(8);
        colonne->addLayout(haut);
        colonne->addSpacing(6);
        colonne->addWidget(m_logo, 0, Qt::AlignHCenter);
        colonne->addWidget(m_nom);
        colonne->addWidget(m_slogan);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    void definir(const std::optional<nlohmann::ordered_json> &apparence,
        const CouleursPanneau &panneau,
        const QColor &fond,
        bool avecRetour)
    {
        m_panneau = panneau;
        m_fond = fond;
        m_retour->setVisible(avecRetour);
        m_equilibre->setVisible(avecRetour);
        m_retour->setIcon(Icones::icone(u"arrow_back", 24, panneau.texte));
        m_choixLangue->definirCouleur(panneau.texte);
        m_logo->definir(apparence, panneau.premiere);
        m_nom->setText(texteDe(apparence, "nom").value_or(QStringLiteral("Zendaro")));
        const QString couleurTexte = panneau.texte.name();
        m_nom->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(couleurTexte));
        m_slogan->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(couleurTexte));
        m_retour->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; }"));
        // A fixed height does not follow the layout by itself, so a longer name needs this new
        // measure.
        setFixedHeight(sizeHint().height());
        update();
    }

    void retraduire(const L &l)
    {
        m_slogan->setText(l.t(slogan));
        const QString retour = l.t(TexteCommun::retour);
        libellerBoutonIcone(m_retour, retour);
        m_retour->setAccessibleName(retour);
        setFixedHeight(sizeHint().height());
    }

    [[nodiscard]] QSize sizeHint() const override
    {
        return { QWidget::sizeHint().width(), layout()->sizeHint().height() };
    }

    QToolButton *retour() const
    {
        return m_retour;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient degrade(rect().topLeft(), rect().bottomRight());
        degrade.setColorAt(0, m_panneau.premiere);
        degrade.setColorAt(1, m_panneau.seconde);
        p.fillRect(rect(), degrade);
        // Two faint circles over the corners.
        QColor orange = CouleursPresentation::orange();
        orange.setAlphaF(0.22);
        p.setPen(Qt::NoPen);
        p.setBrush(orange);
        p.drawEllipse(QPointF(width() - 30, 10), 110, 110);
        QColor texte = m_panneau.texte;
        texte.setAlphaF(0.08);
        p.setBrush(texte);
        p.drawEllipse(QPointF(20, height() - 20), 90, 90);
        // The page rises over the gradient.
        p.setBrush(m_fond);
        // The rectangle is 52 pixels tall but starts 26 above the bottom edge, so its lower half
        // is cut off and just the rounded top corners show.
        p.drawRoundedRect(QRectF(0, height() - hauteurBande, width(), hauteurBande * 2), hauteurBande, hauteurBande);
    }

private:
    QToolButton *const m_retour;
    ChoixLangue *const m_choixLangue;
    Logo *const m_logo;
    QLabel *const m_nom;
    QLabel *const m_slogan;
    QWidget *m_equilibre = nullptr;
    CouleursPanneau m_panneau{ Qt::blue, Qt::blue, Qt::white };
    QColor m_fond = Qt::white;
};

PagePresentation::PagePresentation(
    Fournisseurs &fournisseurs, QWidget *contenu, int largeurMax, bool fondClair, QWidget *parent)
    : Traduisible(parent)
    , m_fournisseurs(fournisseurs)
    , m_fondClair(fondClair)
    , m_defilement(new QScrollArea(this))
    , m_bandeau(new Bandeau(fournisseurs, nullptr))
    , m_contenu(contenu)
    , m_pied(new QLabel)
{
    m_defilement->setObjectName(QStringLiteral("defilement"));
    // Lets the inner widget grow to the height of the window, which gives the stretch above the
    // footer room to push it down.
    m_defilement->setWidgetResizable(true);
    m_defilement->setFrameShape(QFrame::NoFrame);
    m_defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_defilement->viewport()->setObjectName(QStringLiteral("fondPage"));
    m_pied->setObjectName(QStringLiteral("piedDePage"));
    m_pied->setAlignment(Qt::AlignCenter);
    m_pied->setWordWrap(true);
    QFont petit = m_pied->font();
    petit.setPointSizeF(petit.pointSizeF() * 0.85);
    m_pied->setFont(petit);

    auto *interieur = new QWidget;
    interieur->setObjectName(QStringLiteral("interieur"));
    auto *colonne = new QVBoxLayout(interieur);
    colonne->setContentsMargins(0, 0, 0, 16);
    colonne->setSpacing(0);
    colonne->addWidget(m_bandeau);
    auto *rangee = new QHBoxLayout;
    rangee->setContentsMargins(20, 8, 20, 24);
    contenu->setParent(interieur);
    contenu->setMaximumWidth(largeurMax);
    // No horizontal alignment is given, so once the row is wider than largeurMax the content stays
    // in its middle.
    rangee->addWidget(contenu, 1, Qt::AlignTop);
    colonne->addLayout(rangee);
    colonne->addStretch(1);
    colonne->addWidget(m_pied);
    m_defilement->setWidget(interieur);

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(m_defilement);
    redessiner();
}

PagePresentation::~PagePresentation() = default;

// An empty optional brings back the product's symbol and name.
void PagePresentation::definirApparence(std::optional<nlohmann::ordered_json> apparence)
{
    m_apparence = std::move(apparence);
    redessiner();
}

const std::optional<nlohmann::ordered_json> &PagePresentation::apparence() const
{
    return m_apparence;
}

void PagePresentation::definirRetour(std::function<void()> retour)
{
    QToolButton *bouton = m_bandeau->retour();
    // Removes the earlier action first; otherwise one click would run both. An empty function
    // leaves the arrow hidden.
    disconnect(bouton, &QToolButton::clicked, this, nullptr);
    if (retour)
        connect(bouton, &QToolButton::clicked, this, [retour] { retour(); });
    // The wish is kept as a property because isVisible() is also false while the page itself is
    // not shown. redessiner reads it back.
    bouton->setProperty("avecRetour", bool(retour));
    redessiner();
}

QStringList PagePresentation::couleurs() const
{
    return CouleursPresentation::deLApparence(m_apparence);
}

QColor PagePresentation::fond() const
{
    return CouleursPresentation::fond(themeSombre(this), m_fondClair);
}

QColor PagePresentation::primaire() const
{
    return couleurLisible(couleursPanneau(couleurs()).premiere, fond());
}

QScrollArea *PagePresentation::defilement() const
{
    return m_defilement;
}

void PagePresentation::changeEvent(QEvent *evenement)
{
    // The style sheets hold fixed colours and would keep those of the old theme.
    if (evenement->type() == QEvent::PaletteChange)
        redessiner();
    Traduisible::changeEvent(evenement);
}

void PagePresentation::retranslate(const L &)
{
    redessiner();
}

void PagePresentation::showEvent(QShowEvent *evenement)
{
    // Theme and language are looked up from this widget, and the answers may differ from those
    // found in the constructor.
    redessiner();
    QWidget::showEvent(evenement);
}

void PagePresentation::redessiner()
{
    const bool sombre = themeSombre(this);
    const QColor fondPage = fond();
    const QColor lisible = primaire();
    // Published before the content is repainted at the end, since children read the colour again
    // at that point.
    setProperty(proprietePrimaire, lisible);
    const QString nomFond = fondPage.name();
    m_defilement->widget()->setStyleSheet(
        QStringLiteral("QWidget#interieur { background: %1; } "
                       "QCheckBox::indicator:checked { background: %2; border: 1px solid %2; border-radius: 4px; }"
                       " QCheckBox::indicator:unchecked { background: transparent; border: 1px solid %3;"
                       " border-radius: 4px; }"
                       " QCheckBox::indicator { width: 16px; height: 16px; }")
            .arg(nomFond, lisible.name(), CouleursPresentation::discrete(sombre).name()));
    // A selector, so the colour does not cascade onto every view of the page.
    m_defilement->viewport()->setStyleSheet(QStringLiteral("QWidget#fondPage { background: %1; }").arg(nomFond));
    m_pied->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(CouleursPresentation::discrete(sombre).name()));
    const bool avecRetour = m_bandeau->retour()->property("avecRetour").toBool();
    // definir comes before retraduire, so the last height takes in both the name and the
    // translated slogan.
    m_bandeau->definir(m_apparence, couleursPanneau(couleurs()), fondPage, avecRetour);
    // Without a language source the texts set here stay as they are, while the look and colours
    // are still applied.
    if (const L *l = L::chercher(this)) {
        m_bandeau->retraduire(*l);
        m_pied->setText(QStringLiteral("Zendaro • ") + l->t(slogan));
    }
    // Children that paint with the company colour (focus borders, links) read it again.
    m_contenu->update();
}
