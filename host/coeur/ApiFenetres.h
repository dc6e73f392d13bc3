#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "Geometrie.h"

namespace hote
{

struct ValeurRegistre {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> octets;
};

// The native window functions the host's windows use; on the thread that made the windows only.
class ApiFenetres
{
public:
    virtual ~ApiFenetres() = default;

    // The class: whole-window redraw on resize, the shared window procedure, icon 101, arrow cursor,
    // no background brush, no menu.
    virtual bool enregistrerClasse(std::u16string_view nom) = 0;
    virtual bool desenregistrerClasse(std::u16string_view nom) = 0;

    virtual Moniteur moniteurLePlusProche(Point point) = 0;
    virtual std::uint32_t dpiMoniteur(Moniteur moniteur) = 0;

    // Null when the system made no window. parametre comes back with the creation message.
    virtual Fenetre creerFenetre(std::u16string_view classe,
        std::u16string_view titre,
        std::uint32_t style,
        Point origine,
        Taille taille,
        void *parametre) = 0;
    virtual bool detruireFenetre(Fenetre fenetre) = 0;
    virtual std::intptr_t traitementParDefaut(
        Fenetre fenetre, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) = 0;
    // The creation parameter carried by the creation message's lparam.
    virtual void *parametreCreation(std::intptr_t lparam) = 0;
    virtual void definirDonneeUtilisateur(Fenetre fenetre, void *donnee) = 0;
    virtual void *donneeUtilisateur(Fenetre fenetre) = 0;
    // Skipped on systems that lack it.
    virtual void activerEchelleNonCliente(Fenetre fenetre) = 0;
    virtual void posterQuitter(int code) = 0;

    // Moves without changing the z-order or activating.
    virtual void placerFenetre(Fenetre fenetre, Point origine, Taille taille) = 0;
    virtual void deplacerFenetre(Fenetre fenetre, Point origine, Taille taille, bool repeindre) = 0;
    virtual Rectangle zoneCliente(Fenetre fenetre) = 0;
    virtual void definirParent(Fenetre enfant, Fenetre parent) = 0;
    virtual void donnerFocus(Fenetre fenetre) = 0;
    // Shows with the normal show command; the system's answer.
    virtual bool montrer(Fenetre fenetre) = 0;

    // A value under the current user's key; nothing when the key or the value is missing.
    virtual std::optional<ValeurRegistre> lireValeurUtilisateur(std::u16string_view cle, std::u16string_view nom) = 0;
    virtual void definirBarreTitreSombre(Fenetre fenetre, bool sombre) = 0;
};

}
