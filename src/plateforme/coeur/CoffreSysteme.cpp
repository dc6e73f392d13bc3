/*
 * Picks the vault at compile time: on Windows it is given sole ownership of a Win32 store,
 * elsewhere it needs only the service name.
 */
#include "plateforme/coeur/CoffreSysteme.h"

#if defined(Q_OS_WIN)
#include "plateforme/coeur/CoffreIdentifiants.h"
#include "plateforme/coeur/windows/MagasinIdentifiantsWin32.h"
#else
#include "plateforme/coeur/CoffreTrousseau.h"
#endif

std::unique_ptr<CoffreSecurise> creerCoffreSysteme(const QString &service)
{
#if defined(Q_OS_WIN)
    return std::make_unique<CoffreIdentifiants>(service, std::make_unique<MagasinIdentifiantsWin32>());
#else
    return std::make_unique<CoffreTrousseau>(service);
#endif
}
