/*
 * Keeps a row or column of checkable buttons in step with a list of destinations and reports
 * clicks by index. The position in the list ties the parts together: it is the button's id in the
 * group, its place in m_liste and the value sent by choisie. definirDestinations adds or removes
 * buttons, then peindreBoutons gives them their text, icon, size and style; a theme change or a
 * switch to the extended rail runs that same painting step again. A click stores the index and
 * emits it, whereas definirIndex stores it silently, so an owner can mirror a choice into two bars
 * without a loop.
 */
#include "ui/ecrans/accueil/BarreNavigation.h"

#include <QButtonGroup>
#include <QEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"
#include "ui/widgets/Logo.h"

// The casts give both branches of the conditional a common type, which the two layout classes
// lack. The button layout starts without a parent and is adopted by addLayout below. m_logo is
// null in the bar form, so it must be tested before use.
BarreNavigation::BarreNavigation(Forme forme, QWidget *parent)
    : QFrame(parent)
    , m_forme(forme)
    , m_logo(forme == Forme::Rail ? new QLabel(this) : nullptr)
    , m_boutons(forme == Forme::Rail ? static_cast<QBoxLayout *>(new QVBoxLayout)
                                     : static_cast<QBoxLayout *>(new QHBoxLayout))
    , m_groupe(new QButtonGroup(this))
{
    setObjectName(forme == Forme::Rail ? QStringLiteral("railNavigation") : QStringLiteral("barreNavigation"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    // Exclusive: checking one button unchecks the other, and clicking the checked one can't leave
    // the group with no selection.
    m_groupe->setExclusive(true);
    auto *disposition = new QVBoxLayout(this);
    if (m_forme == Forme::Rail) {
        disposition->setContentsMargins(12, 12, 12, 12);
        disposition->setSpacing(0);
        m_logo->setObjectName(QStringLiteral("logoSymbole"));
        // Same size as the pixmap made in peindreBoutons; change the two together.
        m_logo->setFixedSize(44, 44);
        disposition->addWidget(m_logo, 0, Qt::AlignHCenter);
        disposition->addSpacing(16);
        m_boutons->setSpacing(6);
        disposition->addLayout(m_boutons);
        // The stretch takes the height left over and keeps the buttons at the top.
        disposition->addStretch(1);
    } else {
        // Five destinations share a phone's width: narrow margins so that the longest names are not cut.
        disposition->setContentsMargins(Espace::xs, 6, Espace::xs, 6);
        m_boutons->setSpacing(2);
        disposition->addLayout(m_boutons);
    }
    // idClicked follows clicks, not setChecked, so definirIndex emits nothing. A click on the
    // button already checked still emits.
    connect(m_groupe, &QButtonGroup::idClicked, this, [this](int id) {
        m_index = id;
        Q_EMIT choisie(id);
    });
    peindreBoutons();
}

BarreNavigation::~BarreNavigation() = default;

// Labels take part in the comparison, so a new language gets through while an identical list costs
// nothing. m_index is left as it is: a caller whose selection moves with the list calls
// definirIndex afterwards.
void BarreNavigation::definirDestinations(const QList<Destination> &destinations)
{
    if (destinations == m_destinations)
        return;
    m_destinations = destinations;
    // A new language only renames the buttons: they stay, so the rail never shows a moment without its entries.
    while (m_liste.size() > m_destinations.size()) {
        // Buttons go from the end so that the remaining ids still match their positions: from 5
        // destinations to 3, ids 4 and 3 are removed and 0 to 2 stay.
        QToolButton *bouton = m_liste.takeLast();
        m_groupe->removeButton(bouton);
        delete bouton;
    }
    // Starts at the first position without a button: from 3 destinations to 5, only ids 3 and 4
    // are created.
    for (int i = int(m_liste.size()); i < m_destinations.size(); ++i) {
        auto *bouton = new QToolButton(this);
        bouton->setObjectName(QStringLiteral("destination%1").arg(i));
        bouton->setCheckable(true);
        bouton->setAutoRaise(true);
        // Reached with the Tab key only; a click doesn't take the focus away from a field in the
        // page.
        bouton->setFocusPolicy(Qt::TabFocus);
        bouton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_groupe->addButton(bouton, i);
        m_boutons->addWidget(bouton);
        m_liste.append(bouton);
        // A child made under a shown parent stays hidden until shown; the layout only shows it later, from the
        // event loop, and a grab or a resize before that finds the rail empty.
        bouton->show();
    }
    peindreBoutons();
}

void BarreNavigation::definirIndex(int index)
{
    // Stored even when no such button exists yet: peindreBoutons checks it once the button is
    // made.
    m_index = index;
    if (QAbstractButton *bouton = m_groupe->button(index))
        bouton->setChecked(true);
}

void BarreNavigation::definirEtendu(bool etendu)
{
    if (m_forme != Forme::Rail || etendu == m_etendu)
        return;
    m_etendu = etendu;
    peindreBoutons();
}

BarreNavigation::Forme BarreNavigation::forme() const
{
    return m_forme;
}

int BarreNavigation::index() const
{
    return m_index;
}

bool BarreNavigation::etendu() const
{
    return m_etendu;
}

QStringList BarreNavigation::libelles() const
{
    QStringList libelles;
    for (const auto &destination : m_destinations)
        libelles.append(destination.libelle);
    return libelles;
}

QToolButton *BarreNavigation::bouton(int index) const
{
    return (index >= 0 && index < m_liste.size()) ? m_liste.at(index) : nullptr;
}

void BarreNavigation::changeEvent(QEvent *evenement)
{
    // A new company theme arrives as a palette change and, with the application style sheet, a style change.
    if (evenement->type() == QEvent::PaletteChange || evenement->type() == QEvent::StyleChange)
        peindreBoutons();
    QFrame::changeEvent(evenement);
}

// Reads m_liste and m_destinations by the same position, so the two must have equal sizes on
// entry; definirDestinations restores this before it calls.
void BarreNavigation::peindreBoutons()
{
    const ThemeEntreprise &theme = themeCourant();
    const QColor texte = theme.texte;
    if (m_logo)
        m_logo->setPixmap(Logo::symbole(theme.primaire, 44, devicePixelRatioF()));
    const QString indicateur = css(theme.indicateurNavigation);
    const bool aCote = m_forme == Forme::Rail && m_etendu;
    // A compact rail is fixed at 88, an extended one may range from 210 to 260, and the bar has no
    // limit of its own.
    setMinimumWidth(m_forme == Forme::Rail ? (aCote ? 210 : 88) : 0);
    setMaximumWidth(m_forme == Forme::Rail ? (aCote ? 260 : 88) : QWIDGETSIZE_MAX);
    for (int i = 0; i < m_liste.size(); ++i) {
        QToolButton *bouton = m_liste.at(i);
        bouton->setText(m_destinations.at(i).libelle);
        bouton->setIcon(Icones::icone(m_destinations.at(i).icone, 24, texte));
        bouton->setIconSize(QSize(24, 24));
        bouton->setToolButtonStyle(aCote ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextUnderIcon);
        bouton->setMinimumHeight(aCote ? 48 : 60);
        if (m_forme == Forme::Barre)
            bouton->setFont(police(font(), Typo::Legende));
        // The first arg call fills %1, the second fills %2 and %3 together. A bar button gets
        // "padding: 6px 2px", a rail button "padding: 6px 10px".
        bouton->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 16px; padding: 6px %1px; %2 }"
                                             "QToolButton:checked { background: %3; font-weight: 600; }")
                                  .arg(m_forme == Forme::Barre ? 2 : 10)
                                  .arg(aCote ? QStringLiteral("text-align: left;") : QString(), indicateur));
        // An exclusive group ignores an attempt to uncheck its checked button; the selection moves
        // when the loop reaches the button at m_index.
        bouton->setChecked(i == m_index);
    }
}
