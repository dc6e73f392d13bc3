#include "ui/MessageErreur.h"

#include <QtGlobal>

#include "domaine/Erreurs.h"
#include "donnees/api/ErreurApi.h"

QString messageErreur(const std::exception_ptr &erreur, const QString &pasDeConnexion, const char *action)
{
    if (!erreur)
        return {};
    try {
        std::rethrow_exception(erreur);
    } catch (const ErreurReseau &e) {
        return pasDeConnexion.isEmpty() ? e.message() : pasDeConnexion;
    } catch (const ReponseTropVolumineuse &e) {
        if (!langueSupportee(QLocale()))
            return e.message();
        return lookupL(QLocale())->t(texteReponseTropVolumineuse);
    } catch (const ErreurApi &e) {
        return e.message();
    } catch (const ErreurArgument &e) {
        return e.message();
    } catch (const ErreurEtat &e) {
        return e.message();
    } catch (const std::exception &e) {
        qWarning("%s : %s", action, e.what());
        return QString::fromUtf8(e.what());
    } catch (...) {
        qWarning("%s : erreur inconnue", action);
        return QStringLiteral("Erreur inconnue");
    }
}
