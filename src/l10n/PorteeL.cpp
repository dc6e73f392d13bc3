#include "l10n/PorteeL.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <stdexcept>

#include "l10n/TraductionsQt.h"

namespace
{
constexpr char proprietePortee[] = "zendaro_porteeL";
}

PorteeL::PorteeL(QWidget *racine)
    : QObject(racine)
    , m_racine(racine)
    , m_l(std::make_unique<LFr>())
{
    racine->setProperty(proprietePortee, QVariant::fromValue(static_cast<QObject *>(this)));
    // Qt's own texts (a calendar's month and day names) follow the widgets' locale, not the process default that the
    // system set: the tree speaks the scope's language from the start.
    racine->setLocale(m_l->locale());
    TraductionsQt::suivre(m_l->nomLocale());
}

PorteeL::~PorteeL() = default;

const L &PorteeL::l() const
{
    return *m_l;
}

void PorteeL::definirLangue(const QString &code)
{
    if (code == m_l->nomLocale())
        return;
    m_l = lookupL(QLocale(code));
    m_racine->setLocale(m_l->locale());
    TraductionsQt::suivre(m_l->nomLocale());
    QEvent evenement(QEvent::LanguageChange);
    // QWidget forwards LanguageChange to its children, so the whole tree re-labels.
    QCoreApplication::sendEvent(m_racine, &evenement);
    Q_EMIT langueChangee();
}

PorteeL *PorteeL::de(const QWidget *widget)
{
    return qobject_cast<PorteeL *>(widget->property(proprietePortee).value<QObject *>());
}

const L &L::of(const QWidget *widget)
{
    if (const L *l = chercher(widget))
        return *l;
    throw std::logic_error("L.of: aucune portée de localisation au-dessus de ce widget");
}

const L *L::chercher(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (const auto *portee = PorteeL::de(w))
            return &portee->l();
    }
    return nullptr;
}
