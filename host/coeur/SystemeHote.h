#pragma once

#include <optional>
#include <string>
#include <vector>

namespace hote
{

// The process-level services of the system the host starts with; GUI thread only.
class SystemeHote
{
public:
    virtual ~SystemeHote() = default;

    virtual bool attacherConsoleParente() = 0;
    virtual bool debogueurPresent() = 0;
    virtual bool creerConsole() = 0;
    // Reopen the standard output / error streams on the console.
    virtual bool rouvrirSortieSurConsole() = 0;
    virtual bool rouvrirErreurSurConsole() = 0;
    // Duplicates the standard output's descriptor onto descripteur.
    virtual void dupliquerSortieSur(int descripteur) = 0;
    virtual void synchroniserFlux() = 0;

    virtual void initialiserCom() = 0;
    virtual void terminerCom() = 0;

    // The process's command line split with the system's rules, program path first; nothing when that fails.
    virtual std::optional<std::vector<std::u16string>> ligneDeCommande() = 0;
    // The folder the program lies in, without a trailing separator.
    virtual std::u16string dossierProgramme() = 0;
    // Gets, translates and dispatches the thread's messages until the quit message; returns the exit code that
    // message carries, or 1 when getting a message failed.
    virtual int boucleMessages() = 0;
};

}
