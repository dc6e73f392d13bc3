#include "ui/widgets/ActionOccupee.h"

#include <utility>

ActionOccupee::ActionOccupee(QObject *ecran, bool &drapeau, std::function<void()> montrer)
    : m_ecran(ecran)
    , m_drapeau(&drapeau)
    , m_montrer(std::move(montrer))
    , m_refusee(drapeau)
    , m_tenue(!drapeau)
{
    if (!m_tenue)
        return;
    *m_drapeau = true;
    if (m_montrer)
        m_montrer();
}

ActionOccupee::~ActionOccupee()
{
    liberer();
}

bool ActionOccupee::refusee() const
{
    return m_refusee;
}

void ActionOccupee::liberer()
{
    if (!m_tenue)
        return;
    m_tenue = false;
    // The flag is a member of the screen: once the screen is gone there is nothing to clear.
    if (!m_ecran)
        return;
    *m_drapeau = false;
    if (m_montrer)
        m_montrer();
}
