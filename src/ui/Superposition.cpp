#include "ui/Superposition.h"

#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

Superposition::Superposition(Genre genre, QWidget *contenu, QWidget *parent)
    : QWidget(parent)
    , m_genre(genre)
    , m_panneau(new QFrame(this))
    , m_contenu(contenu)
{
    setObjectName(genre == Genre::Feuille ? QStringLiteral("feuille") : QStringLiteral("dialogue"));
    m_panneau->setObjectName(QStringLiteral("panneau"));
    m_panneau->setProperty("role", QStringLiteral("carte"));
    m_panneau->setAutoFillBackground(true);
    m_panneau->setBackgroundRole(QPalette::Base);
    auto *disposition = new QVBoxLayout(m_panneau);
    disposition->setContentsMargins(20, 20, 20, 20);
    disposition->addWidget(contenu);
    m_promesse.start();
    setFocusPolicy(Qt::StrongFocus);
    // A content that fills in after opening (lines loaded, an error shown) asks its panel for more room.
    m_panneau->installEventFilter(this);
}

Superposition::~Superposition()
{
    completer({});
}

Superposition::Genre Superposition::genre() const
{
    return m_genre;
}

QWidget *Superposition::contenu() const
{
    return m_contenu;
}

QFuture<std::any> Superposition::futur()
{
    return m_promesse.future();
}

void Superposition::terminer(std::any resultat)
{
    if (!completer(std::move(resultat)))
        return;
    hide();
    Q_EMIT termine();
}

bool Superposition::completer(std::any resultat)
{
    if (m_termine)
        return false;
    m_termine = true;
    // Always one result, so an awaiting caller reads an empty value instead of a cancelled future.
    m_promesse.addResult(std::move(resultat));
    m_promesse.finish();
    return true;
}

bool Superposition::event(QEvent *evenement)
{
    // The content changed its size after opening (texts set at its first show, a new language, a line of error):
    // the panel takes its new size.
    if (evenement->type() == QEvent::LayoutRequest)
        placer();
    return QWidget::event(evenement);
}

void Superposition::mousePressEvent(QMouseEvent *evenement)
{
    // A press on the backdrop dismisses; presses on the panel never reach here.
    if (!m_panneau->geometry().contains(evenement->position().toPoint()))
        terminer({});
}

void Superposition::keyPressEvent(QKeyEvent *evenement)
{
    if (evenement->key() == Qt::Key_Escape) {
        terminer({});
        return;
    }
    QWidget::keyPressEvent(evenement);
}

void Superposition::paintEvent(QPaintEvent *)
{
    QPainter peintre(this);
    peintre.fillRect(rect(), QColor(0, 0, 0, 110));
}

void Superposition::resizeEvent(QResizeEvent *)
{
    placer();
}

bool Superposition::eventFilter(QObject *objet, QEvent *evenement)
{
    if (objet == m_panneau && evenement->type() == QEvent::LayoutRequest)
        placer();
    return QWidget::eventFilter(objet, evenement);
}

void Superposition::placer()
{
    const QSize ideale = m_panneau->sizeHint();
    // A content may ask for more than its layout needs (a chooser opens at most of the window's height, a form that
    // scrolls asks for its whole height); the panel's own hint would not say so when a wrapped label makes it
    // answer by height for width.
    const QMargins marges = m_panneau->layout()->contentsMargins();
    const int contenu = m_contenu->sizeHint().height() + marges.top() + marges.bottom();
    if (m_genre == Genre::Feuille) {
        const int largeur = qMin(width(), 720);
        // A label that wraps at this width needs more lines than the hint counts.
        const int pourLaLargeur = m_panneau->hasHeightForWidth() ? m_panneau->heightForWidth(largeur) : 0;
        const int voulue = std::max({ ideale.height(), pourLaLargeur, contenu });
        const int hauteur = qMin(qMax(voulue, m_panneau->minimumSizeHint().height()), height() * 9 / 10);
        m_panneau->setGeometry((width() - largeur) / 2, height() - hauteur, largeur, hauteur);
    } else {
        const int largeur = qMin(width() - 48, qMax(ideale.width(), 360));
        // Wrapped texts need more lines when the window is narrower than the panel would like.
        const int voulue =
            qMax(m_panneau->hasHeightForWidth() ? m_panneau->heightForWidth(largeur) : ideale.height(), contenu);
        const int hauteur = qMin(height() - 48, qMax(voulue, m_panneau->minimumSizeHint().height()));
        m_panneau->setGeometry((width() - largeur) / 2, (height() - hauteur) / 2, largeur, hauteur);
    }
}
