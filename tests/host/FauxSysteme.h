/*
 * Replaces the console, COM, command line and message loop services with settable answers and a
 * journal of calls. Tests compare the whole journal, so an extra, missing or reordered step fails.
 * The defaults describe a start without parent console or debugger. A test acts on the open window
 * from inside boucle, and the host carries on once that function returns.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "SystemeHote.h"

// The process services as a recording fake; the message loop runs what the test gives it.
class FauxSysteme final : public hote::SystemeHote
{
public:
    bool consoleParente = false;
    bool debogueur = false;
    bool consoleCreee = true;
    bool sortieRouverte = true;
    bool erreurRouverte = true;
    // The first element is the program itself, which is not among the arguments the engine should
    // receive.
    std::optional<std::vector<std::u16string>> arguments = std::vector<std::u16string>{ u"C:\\Zendaro\\Zendaro.exe" };
    std::u16string dossier = u"C:\\Zendaro";
    std::function<void()> boucle;
    int codeQuitte = 0; // the exit code of the quit message that ends the loop

    std::vector<std::string> journal;

    bool attacherConsoleParente() override
    {
        journal.emplace_back("attacher");
        return consoleParente;
    }
    bool debogueurPresent() override
    {
        // Leaves no journal entry, and neither do ligneDeCommande and dossierProgramme.
        return debogueur;
    }
    bool creerConsole() override
    {
        journal.emplace_back("creer console");
        return consoleCreee;
    }
    bool rouvrirSortieSurConsole() override
    {
        journal.emplace_back("rouvrir sortie");
        return sortieRouverte;
    }
    bool rouvrirErreurSurConsole() override
    {
        journal.emplace_back("rouvrir erreur");
        return erreurRouverte;
    }
    void dupliquerSortieSur(int descripteur) override
    {
        journal.push_back("dupliquer sur " + std::to_string(descripteur));
    }
    void synchroniserFlux() override
    {
        journal.emplace_back("synchroniser");
    }
    void initialiserCom() override
    {
        journal.emplace_back("com");
    }
    void terminerCom() override
    {
        journal.emplace_back("fin com");
    }
    std::optional<std::vector<std::u16string>> ligneDeCommande() override
    {
        return arguments;
    }
    std::u16string dossierProgramme() override
    {
        return dossier;
    }
    int boucleMessages() override
    {
        journal.emplace_back("boucle");
        // With no function set, the loop ends at once and the window is still open when the host
        // shuts down.
        if (boucle)
            boucle();
        // Read after the function has run, so a test can still choose the code from inside the
        // loop.
        return codeQuitte;
    }
};
