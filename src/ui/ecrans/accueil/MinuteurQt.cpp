/*
 * Carries out the Minuteur contract with one child QTimer, whose timeout is forwarded as ecoule.
 */
#include "ui/ecrans/accueil/MinuteurQt.h"

#include <QTimer>

MinuteurQt::MinuteurQt(QObject *parent)
    : Minuteur(parent)
    , m_minuterie(new QTimer(this))
{
    m_minuterie->setTimerType(Qt::CoarseTimer);
    connect(m_minuterie, &QTimer::timeout, this, &Minuteur::ecoule);
}

MinuteurQt::~MinuteurQt() = default;

void MinuteurQt::demarrer(std::chrono::milliseconds intervalle, bool periodique)
{
    // The mode is set before the start; starting a running QTimer restarts its countdown from now.
    m_minuterie->setSingleShot(!periodique);
    m_minuterie->start(intervalle);
}

void MinuteurQt::arreter()
{
    m_minuterie->stop();
}

bool MinuteurQt::actif() const
{
    return m_minuterie->isActive();
}
