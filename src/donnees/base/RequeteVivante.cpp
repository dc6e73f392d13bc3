#include "RequeteVivante.h"

#include "ErreurBase.h"

RequeteVivante::RequeteVivante(Base *base, QSet<QString> tables, QObject *parent)
    : QObject(parent)
    , m_base(base)
    , m_tables(std::move(tables))
{
}

RequeteVivante::~RequeteVivante() = default;

void RequeteVivante::demarrer()
{
    m_enCours = true;
    lancer();
}

void RequeteVivante::invalider()
{
    // Coalesced: however many commits arrive during a run, one more run follows it.
    if (m_enCours) {
        m_aRelancer = true;
        return;
    }
    demarrer();
}

bool RequeteVivante::terminer()
{
    m_enCours = false;
    if (m_aRelancer) {
        // The result is already stale: run again instead of showing it.
        m_aRelancer = false;
        demarrer();
        return false;
    }
    return true;
}

void RequeteVivante::recevoirErreur(std::exception_ptr erreur)
{
    m_etat = Etat::Erreur;
    m_exception = erreur;
    try {
        std::rethrow_exception(erreur);
    } catch (const std::exception &e) {
        m_erreur = QString::fromUtf8(e.what());
    } catch (...) {
        m_erreur = QStringLiteral("Erreur inconnue");
    }
    Q_EMIT change();
}

void RequeteVivante::marquerValeur()
{
    m_etat = Etat::Valeur;
    m_erreur.clear();
    m_exception = nullptr;
    Q_EMIT change();
}
