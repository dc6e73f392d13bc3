/*
 * Lays out the cancel and confirm buttons of a dialog and relays their clicks as its own two
 * signals. It closes nothing itself: whoever connects to the signals decides what follows. The
 * base class does the placing, and this class supplies the alignment, the labels and the size it
 * asks for.
 */
#include "ui/widgets/BoutonsDialogue.h"

#include "ui/theme/Style.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/LibelleMasquable.h"

BoutonsDialogue::BoutonsDialogue(const QString &libelleAnnuler, const QString &libelleAction, QWidget *parent)
    : RangeeEmpilable(parent)
    , m_annuler(new Bouton(Bouton::Style::Texte, libelleAnnuler, this))
    , m_action(new Bouton(Bouton::Style::Plein, libelleAction, this))
{
    m_annuler->setObjectName(QStringLiteral("annuler"));
    m_action->setObjectName(QStringLiteral("confirmer"));
    QSizePolicy politique(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Stacked buttons need more height than a single line, so the flag tells a parent layout to
    // ask for the height at a given width.
    politique.setHeightForWidth(true);
    setSizePolicy(politique);
    // Right-aligned, in a line and stacked.
    definirEspacement(Espace::s);
    ajouterEtirement();
    ajouter(m_annuler, 0, Qt::AlignRight | Qt::AlignVCenter);
    ajouter(m_action, 0, Qt::AlignRight | Qt::AlignVCenter);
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
    // New labels can change the width needed, so the parent layout has to measure the row again.
    updateGeometry();
}

QSize BoutonsDialogue::minimumSizeHint() const
{
    // A dialog keeps room for the stack: as wide as the widest label, as tall as both buttons.
    const int largeur = RangeeEmpilable::minimumSizeHint().width();
    return { largeur, heightForWidth(largeur) };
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
