/*
 * Plays the engine for the host tests: it counts live engines and views, records what it receives
 * and hands out fixed pointers. createEngine raises the engine count, and the view then takes that
 * engine over, so both a refused view and destroyViewController lower the count again. A
 * destruction with a foreign pointer or without a live view is counted as invalid and changes
 * nothing else. onNextFrame keeps one callback, which dessinerTrame runs later. Since the pointers
 * are the same each time, two engines or views can be told apart only through the counters.
 */
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "MoteurHote.h"

// The engine as a recording fake; it checks ownership: each engine and view is ended exactly once.
class FauxMoteur final : public hote::MoteurHote
{
public:
    // Handle of the view's child window. It has no entry in FausseApiFenetres, whose own handles
    // count up from 0x100.
    static constexpr hote::Fenetre FenetreVue = 0x900;

    bool refuserMoteur = false;
    bool refuserVue = false;
    std::set<std::string> pluginsInconnus;
    // Messages the engine claims, with the result it gives.
    std::uint32_t messageTraite = 0;
    std::intptr_t resultatTraite = 0;
    // Runs while a view goes down, as the system does when it sends the parent a notification.
    std::function<void()> pendantDestruction;

    std::vector<hote::EngineProject> projets;
    std::vector<hote::Taille> taillesVue;
    std::vector<std::string> registrars;
    std::vector<std::uint32_t> messagesOfferts;
    int moteursVivants = 0;
    int vuesVivantes = 0;
    int destructionsInvalides = 0;
    int rechargementsPolices = 0;
    int resynchronisations = 0;
    int demandesTrame = 0;
    int offresPendantDestruction = 0;

    ZendaroEngine *createEngine(const hote::EngineProject &projet) override
    {
        // Recorded before the refusal, so failed attempts show up as well.
        projets.push_back(projet);
        if (refuserMoteur)
            return nullptr;
        ++moteursVivants;
        return moteur();
    }

    ZendaroViewController *createViewController(int largeur, int hauteur, ZendaroEngine *engine) override
    {
        taillesVue.push_back({ largeur, hauteur });
        if (refuserVue) {
            // A refused view takes its engine down with it, so the caller must not end that engine
            // again. After a refused engine the pointer is null and there is nothing to take off
            // the count.
            if (engine)
                --moteursVivants;
            return nullptr;
        }
        ++vuesVivantes;
        return controleur();
    }

    void destroyViewController(ZendaroViewController *c) override
    {
        if (c != controleur() || vuesVivantes == 0) {
            ++destructionsInvalides;
            return;
        }
        // Raised only while the hook runs, so offerWindowMessage can count the messages that still
        // reach the engine while its view goes down.
        m_enDestruction = true;
        if (pendantDestruction)
            pendantDestruction();
        m_enDestruction = false;
        --vuesVivantes;
        // The view owns its engine, so both counts drop together.
        --moteursVivants;
        // A frame callback dies with its view; a later dessinerTrame then does nothing.
        m_rappel = nullptr;
    }

    ZendaroEngine *engineOfController(ZendaroViewController *c) override
    {
        return c == controleur() && vuesVivantes > 0 ? moteur() : nullptr;
    }

    hote::Fenetre childWindowOfView(ZendaroViewController *) override
    {
        return FenetreVue;
    }

    void onNextFrame(ZendaroViewController *, ZendaroFrameCallback rappel, void *donnee) override
    {
        // There is one slot: a new request replaces a pending one.
        m_rappel = rappel;
        m_donnee = donnee;
    }

    void requestFrame(ZendaroViewController *) override
    {
        ++demandesTrame;
    }

    // The engine draws a frame: the pending callback runs once.
    void dessinerTrame()
    {
        // The slot is emptied before the call, so a callback that asks for another frame keeps its
        // new request.
        if (auto rappel = std::exchange(m_rappel, nullptr))
            rappel(m_donnee);
    }

    bool offerWindowMessage(ZendaroViewController *,
        hote::Fenetre,
        std::uint32_t message,
        std::uintptr_t,
        std::intptr_t,
        std::intptr_t &resultat) override
    {
        messagesOfferts.push_back(message);
        if (m_enDestruction)
            ++offresPendantDestruction;
        // 0 means that nothing is claimed. When the engine declines, resultat is left as the
        // caller set it.
        if (messageTraite != 0 && message == messageTraite) {
            resultat = resultatTraite;
            return true;
        }
        return false;
    }

    void reloadEngineFonts(ZendaroEngine *engine) override
    {
        if (engine == moteur())
            ++rechargementsPolices;
    }

    void resyncEngineOutput() override
    {
        ++resynchronisations;
    }

    ZendaroRegistrar *registrarOfPlugin(ZendaroEngine *engine, const char *nom) override
    {
        // Recorded even when the lookup then fails.
        registrars.emplace_back(nom);
        if (engine != moteur() || pluginsInconnus.count(nom))
            return nullptr;
        return reinterpret_cast<ZendaroRegistrar *>(&m_registrar);
    }

    ZendaroEngine *moteur()
    {
        return reinterpret_cast<ZendaroEngine *>(&m_moteur);
    }
    ZendaroViewController *controleur()
    {
        return reinterpret_cast<ZendaroViewController *>(&m_controleur);
    }
    ZendaroRegistrar *registrar()
    {
        return reinterpret_cast<ZendaroRegistrar *>(&m_registrar);
    }

private:
    // Only the addresses of these three bytes matter: they give distinct non-null pointers, which
    // must not be read as real engine objects.
    char m_moteur = 0;
    char m_controleur = 0;
    char m_registrar = 0;
    ZendaroFrameCallback m_rappel = nullptr;
    void *m_donnee = nullptr;
    bool m_enDestruction = false;
};
