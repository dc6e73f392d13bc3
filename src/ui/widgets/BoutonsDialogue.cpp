#include "ui/widgets/BoutonsDialogue.h"

#include <QEvent>

#include "ui/theme/Style.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/LibelleMasquable.h"

BoutonsDialogue::BoutonsDialogue(const QString &libelleAnnuler, const QString &libelleAction, QWidget *parent)
    : QWidget(parent)
    , m_annuler(new Bouton(Bouton::Style::Texte, libelleAnnuler, this))
    , m_action(new Bouton(Bouton::Style::Plein, libelleAction, this))
{
    m_annuler->setObjectName(QStringLiteral("annuler"));
    m_action->setObjectName(QStringLiteral("confirmer"));
    QSizePolicy politique(QSizePolicy::Preferred, QSizePolicy::Fixed);
    politique.setHeightForWidth(true);
    setSizePolicy(politique);
    connect(m_annuler, &Bouton::clicked, this, &BoutonsDialogue::annule);
    connect(m_action, &Bouton::clicked, this, &BoutonsDialogue::confirme);
}

BoutonsDialogue::~BoutonsDialogue() = default;

Bouton *BoutonsDialogue::annuler() const
{
    return m_annuler;
}

Bouton *BoutonsDialogue::action() const
{
    return m_action;
}

void BoutonsDialogue::definirLibelles(const QString &libelleAnnuler, const QString &libelleAction)
{
    m_annuler->setText(libelleAnnuler);
    m_action->setText(libelleAction);
    updateGeometry();
    placer();
}

QList<Bouton *> BoutonsDialogue::montres() const
{
    QList<Bouton *> boutons;
    for (Bouton *b : { m_annuler, m_action }) {
        if (!b->isHidden())
            boutons.append(b);
    }
    return boutons;
}

int BoutonsDialogue::largeurEnLigne() const
{
    int largeur = 0;
    for (const Bouton *b : montres())
        largeur += (largeur > 0 ? Espace::s : 0) + b->sizeHint().width();
    return largeur;
}

QSize BoutonsDialogue::sizeHint() const
{
    int hauteur = 0;
    for (const Bouton *b : montres())
        hauteur = qMax(hauteur, b->sizeHint().height());
    return { largeurEnLigne(), hauteur };
}

QSize BoutonsDialogue::minimumSizeHint() const
{
    // Stacked: as wide as the widest label, as tall as the stack.
    int largeur = 0;
    for (const Bouton *b : montres())
        largeur = qMax(largeur, b->sizeHint().width());
    return { largeur, heightForWidth(largeur) };
}

bool BoutonsDialogue::hasHeightForWidth() const
{
    return true;
}

int BoutonsDialogue::heightForWidth(int largeur) const
{
    if (largeur >= largeurEnLigne())
        return sizeHint().height();
    int hauteur = 0;
    for (const Bouton *b : montres())
        hauteur += (hauteur > 0 ? Espace::s : 0) + b->sizeHint().height();
    return hauteur;
}

bool BoutonsDialogue::event(QEvent *evenement)
{
    // A label, a font or a shown or hidden button changed the buttons' widths: the row places them again and its
    // parent gives it its new height.
    if (evenement->type() == QEvent::LayoutRequest || evenement->type() == QEvent::FontChange) {
        placer();
        updateGeometry();
    }
    return QWidget::event(evenement);
}

void BoutonsDialogue::resizeEvent(QResizeEvent *evenement)
{
    QWidget::resizeEvent(evenement);
    placer();
}

void BoutonsDialogue::placer()
{
    const QList<Bouton *> boutons = montres();
    if (largeurEnLigne() <= width()) {
        int x = width();
        for (auto it = boutons.crbegin(); it != boutons.crend(); ++it) {
            const QSize taille = (*it)->sizeHint();
            x -= taille.width();
            (*it)->setGeometry(x, (height() - taille.height()) / 2, taille.width(), taille.height());
            x -= Espace::s;
        }
        return;
    }
    int y = 0;
    for (Bouton *b : boutons) {
        const QSize taille = b->sizeHint();
        const int largeur = qMin(taille.width(), width());
        b->setGeometry(width() - largeur, y, largeur, taille.height());
        y += taille.height() + Espace::s;
    }
}

void preparerTextesDialogue(LibelleMasquable *titre, LibelleMasquable *message)
{
    titre->setObjectName(QStringLiteral("titre"));
    message->setObjectName(QStringLiteral("message"));
    titre->setFont(police(titre->font(), Typo::Titre, QFont::Bold));
    titre->setWordWrap(true);
    message->setWordWrap(true);
    message->setMinimumWidth(260);
}
