#pragma once

#include "SystemeHote.h"

namespace hote
{

// Console, COM, command line, program folder and message loop of a Win32 process.
class SystemeHoteWin32 final : public SystemeHote
{
public:
    bool attacherConsoleParente() override;
    bool debogueurPresent() override;
    bool creerConsole() override;
    bool rouvrirSortieSurConsole() override;
    bool rouvrirErreurSurConsole() override;
    void dupliquerSortieSur(int descripteur) override;
    void synchroniserFlux() override;
    void initialiserCom() override;
    void terminerCom() override;
    std::optional<std::vector<std::u16string>> ligneDeCommande() override;
    std::u16string dossierProgramme() override;
    int boucleMessages() override;
};

}
