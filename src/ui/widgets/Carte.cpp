/*
 * Paints a rounded surface behind a column of widgets and can turn the whole surface into one
 * large button. Callers fill the column directly or through the helpers for content, dividers and
 * a header, the latter built on first use. The dividers are plain widgets filled from their
 * palette, so they are coloured when created and again when the palette changes. Focus and hover
 * are not stored but read at paint time.
 */
#include "ui/widgets/Carte.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/theme/Style.h"
#include "ui/widgets/Dessin.h"

Carte::Carte(QWidget *parent)
    : QFrame(parent)
    , m_colonne(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("carte"));
    m_colonne->setSpacing(Espace::s);
    definirMarges(true);
}

Carte::~Carte() = default;

QVBoxLayout *Carte::colonne() const
{
    return m_colonne;
}

void Carte::definirTouchable(bool touchable)
{
    // This one flag gates the mouse, the keys and the hover tint; the focus policy and the cursor
    // are set along with it.
    m_touchable = touchable;
    setFocusPolicy(touchable ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(touchable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

bool Carte::touchable() const
{
    return m_touchable;
}

void Carte::definirMarges(bool marges)
{
    const int m = marges ? Espace::l : 0;
    // Even flush content keeps a gap of Espace::xs above and below; only the sides drop to zero.
    m_colonne->setContentsMargins(m, marges ? Espace::l : Espace::xs, m, marges ? Espace::l : Espace::xs);
}

void Carte::ajouter(QWidget *enfant)
{
    m_colonne->addWidget(enfant);
}

QWidget *Carte::ajouterTrait(int retrait)
{
    auto *trait = new QWidget(this);
    trait->setObjectName(QStringLiteral("trait"));
    trait->setFixedHeight(1);
    trait->setAutoFillBackground(true);
    // The indent is the left margin of a row layout of its own, so it leaves the card's other
    // content where it is.
    auto *ligne = new QHBoxLayout;
    ligne->setContentsMargins(retrait, 0, 0, 0);
    ligne->setSpacing(0);
    ligne->addWidget(trait);
    m_colonne->addLayout(ligne);
    // The list keeps plain pointers that are followed at each palette change, so a divider may be
    // hidden but must not be deleted before the card.
    m_traits.append(trait);
    peindreTraits();
    return trait;
}

void Carte::definirEntete(const QString &icone, const QString &titre)
{
    m_icone = icone;
    // The header widgets are made once; later calls only change the icon and the title.
    if (!m_titre) {
        m_carre = new QLabel(this);
        m_carre->setObjectName(QStringLiteral("iconeCarte"));
        m_carre->setFixedSize(34, 34);
        m_titre = new QLabel(this);
        m_titre->setObjectName(QStringLiteral("titreCarte"));
        m_titre->setWordWrap(true);
        m_titre->setFont(police(font(), Typo::Libelle, QFont::Black));
        m_trait = new QWidget(this);
        m_trait->setFixedHeight(1);
        m_trait->setAutoFillBackground(true);
        auto *entete = new QHBoxLayout;
        entete->setSpacing(10);
        entete->addWidget(m_carre);
        entete->addWidget(m_titre, 1);
        // Inserting at positions 0 and 1 puts the header above content that was added earlier.
        m_colonne->insertLayout(0, entete);
        m_colonne->insertWidget(1, m_trait);
    }
    m_titre->setText(titre);
    peindreEntete();
}

void Carte::definirTitre(const QString &titre)
{
    // Without a header there is no title to change, so the call does nothing.
    if (m_titre)
        m_titre->setText(titre);
}

void Carte::definirAccent(const QColor &accent)
{
    m_accent = accent;
    peindreEntete();
}

QLabel *Carte::titre() const
{
    // Null until definirEntete() has been called.
    return m_titre;
}

void Carte::changeEvent(QEvent *evenement)
{
    if (evenement->type() == QEvent::PaletteChange) {
        peindreEntete();
        peindreTraits();
    }
    QFrame::changeEvent(evenement);
}

void Carte::peindreEntete()
{
    // An accent or a palette change may come before any header exists; the accent is kept and used
    // once there is one.
    if (!m_carre)
        return;
    const ThemeEntreprise &t = themeCourant();
    m_carre->setPixmap(
        Dessin::imageCarreIcone(m_icone, m_accent.isValid() ? m_accent : t.primaire, 34, devicePixelRatioF()));
    QPalette palette = m_trait->palette();
    palette.setColor(QPalette::Window, t.bordure);
    m_trait->setPalette(palette);
}

void Carte::peindreTraits()
{
    for (QWidget *trait : std::as_const(m_traits)) {
        QPalette palette = trait->palette();
        palette.setColor(QPalette::Window, themeCourant().bordure);
        trait->setPalette(palette);
    }
}

void Carte::paintEvent(QPaintEvent *)
{
    const ThemeEntreprise &t = themeCourant();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(hasFocus() ? t.primaireLisible : t.bordure, hasFocus() ? 2.0 : 1.0));
    QColor fond = t.surface;
    if (m_touchable && underMouse())
        fond = t.sombre ? fond.lighter(115) : fond.darker(102);
    p.setBrush(fond);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Rayon::carte, Rayon::carte);
}

void Carte::mouseReleaseEvent(QMouseEvent *evenement)
{
    // Releasing outside the card cancels the click, as with an ordinary button.
    if (m_touchable && evenement->button() == Qt::LeftButton && rect().contains(evenement->position().toPoint()))
        Q_EMIT touchee();
    QFrame::mouseReleaseEvent(evenement);
}

void Carte::keyPressEvent(QKeyEvent *evenement)
{
    const int touche = evenement->key();
    if (m_touchable && (touche == Qt::Key_Return || touche == Qt::Key_Enter || touche == Qt::Key_Space)) {
        evenement->accept();
        Q_EMIT touchee();
        return;
    }
    QFrame::keyPressEvent(evenement);
}

void Carte::enterEvent(QEnterEvent *evenement)
{
    // The hover tint depends on underMouse() in paintEvent(), so entering and leaving must each
    // ask for a repaint.
    update();
    QFrame::enterEvent(evenement);
}

void Carte::leaveEvent(QEvent *evenement)
{
    update();
    QFrame::leaveEvent(evenement);
}
