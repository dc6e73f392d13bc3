/*
 * Carries the counts of a run and turns the exception that ended it into text for display.
 */
#include "donnees/sync/BilanSync.h"

#include <utility>

#include "donnees/api/ErreurApi.h"

BilanSync::BilanSync(int envoyees, int refusees, int recues, std::exception_ptr erreur)
    : m_envoyees(envoyees)
    , m_refusees(refusees)
    , m_recues(recues)
    , m_erreur(std::move(erreur))
{
}

QString BilanSync::messageErreur() const
{
    if (!m_erreur)
        return {};
    try {
        // The exception behind an exception_ptr can be examined only by rethrowing it; ErreurApi
        // is caught first so that its own message wins.
        std::rethrow_exception(m_erreur);
    } catch (const ErreurApi &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Erreur inconnue");
    }
}
