#include "ui/ecrans/acces/ChoixLangue.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include "donnees/session/Session.h"
#include "l10n/L.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/CouleursDrapeau.h"
#include "ui/theme/CouleursPresentation.h"

namespace
{
constexpr int marge = 4; // inside the pill
constexpr int hauteurChoix = 30;
}

class ChoixLangue::Choix final : public QAbstractButton
{
public:
    Choix(ChoixLangue *choix, QString code, QString libelle)
        : QAbstractButton(choix)
        , m_choixLangue(choix)
        , m_code(std::move(code))
    {
        setObjectName(QStringLiteral("langue_") + m_code);
        setText(libelle);
        setAccessibleName(libelle);
        setCursor(Qt::PointingHandCursor);
    }

    [[nodiscard]] const QString &code() const
    {
        return m_code;
    }

    // Width at scale 1: padding, flag, gap, label in bold (the widest it can be).
    [[nodiscard]] int largeurNaturelle() const
    {
        QFont gras = font();
        gras.setBold(true);
        return 10 + 24 + 8 + QFontMetrics(gras).horizontalAdvance(text()) + 12;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const bool courant = m_choixLangue->langueCourante() == m_code;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal e = m_choixLangue->echelle();
        p.scale(e, e);
        const QRectF cadre(0, 0, width() / e, height() / e);
        if (courant) {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawRoundedRect(cadre, cadre.height() / 2, cadre.height() / 2);
        }
        p.save();
        p.translate(10, (cadre.height() - 16) / 2);
        QPainterPath arrondi;
        arrondi.addRoundedRect(QRectF(0, 0, 24, 16), 2, 2);
        p.setClipPath(arrondi);
        peindreDrapeau(p, m_code);
        p.restore();
        QFont police = font();
        police.setBold(courant);
        p.setFont(police);
        p.setPen(courant ? CouleursPresentation::langueCourante() : m_choixLangue->couleur());
        p.drawText(QRectF(42, 0, cadre.width() - 42, cadre.height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    ChoixLangue *m_choixLangue;
    QString m_code;
};

const QList<ChoixLangue::Langue> &ChoixLangue::langues()
{
    static const QList<Langue> liste{ { "fr", "Français" }, { "en", "English" }, { "sw", "Kiswahili" } };
    return liste;
}

ChoixLangue::ChoixLangue(Fournisseurs &fournisseurs, QWidget *parent)
    : Traduisible(parent)
    , m_fournisseurs(fournisseurs)
{
    setObjectName(QStringLiteral("choixLangue"));
    for (const Langue &langue : langues()) {
        auto *choix = new Choix(this, QString::fromLatin1(langue.code), QString::fromUtf8(langue.libelle));
        connect(choix, &QAbstractButton::clicked, this, [this, code = choix->code()] { choisir(code); });
        m_choix.append(choix);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

ChoixLangue::~ChoixLangue() = default;

void ChoixLangue::definirCouleur(const QColor &couleur)
{
    m_couleur = couleur;
    update();
    for (Choix *choix : std::as_const(m_choix))
        choix->update();
}

QColor ChoixLangue::couleur() const
{
    return m_couleur;
}

QString ChoixLangue::langueCourante() const
{
    const L *l = L::chercher(this);
    return l ? l->nomLocale() : QStringLiteral("fr");
}

QSize ChoixLangue::sizeHint() const
{
    int largeur = 2 * marge;
    for (const Choix *choix : m_choix)
        largeur += choix->largeurNaturelle();
    return { largeur, hauteurChoix + 2 * marge };
}

QSize ChoixLangue::minimumSizeHint() const
{
    // Scales down rather than wrapping.
    return { 60, 12 };
}

qreal ChoixLangue::echelle() const
{
    return m_echelle;
}

void ChoixLangue::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QSize naturelle = sizeHint();
    const QRectF pilule((width() - naturelle.width() * m_echelle) / 2,
        0,
        naturelle.width() * m_echelle,
        naturelle.height() * m_echelle);
    QColor fond = m_couleur;
    fond.setAlphaF(0.14);
    p.setPen(Qt::NoPen);
    p.setBrush(fond);
    p.drawRoundedRect(pilule, pilule.height() / 2, pilule.height() / 2);
}

void ChoixLangue::resizeEvent(QResizeEvent *evenement)
{
    QWidget::resizeEvent(evenement);
    disposer();
}

void ChoixLangue::changeEvent(QEvent *evenement)
{
    if (evenement->type() == QEvent::FontChange)
        disposer();
    Traduisible::changeEvent(evenement);
}

void ChoixLangue::retranslate(const L &)
{
    disposer();
}

void ChoixLangue::showEvent(QShowEvent *evenement)
{
    disposer();
    QWidget::showEvent(evenement);
}

void ChoixLangue::disposer()
{
    const QSize naturelle = sizeHint();
    m_echelle = std::min<qreal>(1.0, qreal(width()) / naturelle.width());
    qreal x = (width() - naturelle.width() * m_echelle) / 2 + marge * m_echelle;
    for (Choix *choix : std::as_const(m_choix)) {
        const qreal largeur = choix->largeurNaturelle() * m_echelle;
        choix->setGeometry(QRectF(x, marge * m_echelle, largeur, hauteurChoix * m_echelle).toAlignedRect());
        choix->update();
        x += largeur;
    }
    setFixedHeight(qRound(naturelle.height() * std::max<qreal>(m_echelle, 0.4)));
    update();
}

QCoro::Task<> ChoixLangue::choisir(QString code)
{
    Fournisseurs &fournisseurs = m_fournisseurs;
    nlohmann::ordered_json valeurs = nlohmann::ordered_json::object();
    valeurs["langue"] = code.toStdString();
    try {
        co_await fournisseurs.sessionProvider().mettreAJourUtilisateur(std::move(valeurs));
    } catch (const std::exception &e) {
        // The texts keep their language; the map in memory already holds the new one.
        qWarning("Choix de la langue : %s", e.what());
        co_return;
    }
    // The registry outlives every screen; the chooser may be gone by now.
    auto &rafraichir = fournisseurs.rafraichirProvider();
    rafraichir.definir(rafraichir.valeur() + 1);
}

void ChoixLangue::peindreDrapeau(QPainter &p, const QString &langue)
{
    p.save();
    p.setClipRect(QRectF(0, 0, 24, 16), Qt::IntersectClip);
    p.setPen(Qt::NoPen);
    const auto trait = [&p](const QColor &couleur, qreal largeur, QPointF a, QPointF b) {
        p.setPen(QPen(couleur, largeur, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(a, b);
    };
    if (langue == u"fr") {
        p.fillRect(QRectF(0, 0, 24, 16), Qt::white);
        p.fillRect(QRectF(0, 0, 8, 16), CouleurDrapeau::franceBleu);
        p.fillRect(QRectF(16, 0, 8, 16), CouleurDrapeau::franceRouge);
    } else if (langue == u"en") {
        const QColor rouge = CouleurDrapeau::royaumeUniRouge;
        p.fillRect(QRectF(0, 0, 24, 16), CouleurDrapeau::royaumeUniBleu);
        trait(Qt::white, 3.2, { 0, 0 }, { 24, 16 });
        trait(Qt::white, 3.2, { 24, 0 }, { 0, 16 });
        trait(rouge, 1.4, { 0, 0 }, { 24, 16 });
        trait(rouge, 1.4, { 24, 0 }, { 0, 16 });
        trait(Qt::white, 5.2, { 12, 0 }, { 12, 16 });
        trait(Qt::white, 5.2, { 0, 8 }, { 24, 8 });
        trait(rouge, 3.0, { 12, 0 }, { 12, 16 });
        trait(rouge, 3.0, { 0, 8 }, { 24, 8 });
    } else if (langue == u"sw") {
        p.fillRect(QRectF(0, 0, 24, 16), CouleurDrapeau::tanzanieBleu);
        p.setBrush(CouleurDrapeau::tanzanieVert);
        p.drawPolygon(QPolygonF({ QPointF(0, 0), QPointF(24, 0), QPointF(0, 16) }));
        trait(CouleurDrapeau::tanzanieJaune, 6.4, { -2, 17.33 }, { 26, -1.33 });
        trait(Qt::black, 4.4, { -2, 17.33 }, { 26, -1.33 });
    }
    p.restore();
}
