/*
 * Declares the Win32 side of the host's window interface, with the window procedure as a private
 * static member. Callers see only the host's own handle and geometry types, while the HINSTANCE
 * given at construction owns the window class and its windows. Construction and destruction switch
 * message forwarding on and off for the whole process.
 */
#pragma once

#include "ApiFenetres.h"

#include <windows.h>

namespace hote
{

// The native window API over Win32. One instance per process: the window class's procedure reaches it.
class ApiFenetresWin32 final : public ApiFenetres
{
public:
    // Makes this object the one the procedure uses, replacing any earlier one.
    explicit ApiFenetresWin32(HINSTANCE instance);
    ApiFenetresWin32(const ApiFenetresWin32 &) = delete;
    ApiFenetresWin32 &operator=(const ApiFenetresWin32 &) = delete;
    // From here on, window messages get only the system's default handling.
    ~ApiFenetresWin32() override;

    bool enregistrerClasse(std::u16string_view nom) override;
    bool desenregistrerClasse(std::u16string_view nom) override;
    Moniteur moniteurLePlusProche(Point point) override;
    std::uint32_t dpiMoniteur(Moniteur moniteur) override;
    Fenetre creerFenetre(std::u16string_view classe,
        std::u16string_view titre,
        std::uint32_t style,
        Point origine,
        Taille taille,
        void *parametre) override;
    bool detruireFenetre(Fenetre fenetre) override;
    std::intptr_t traitementParDefaut(
        Fenetre fenetre, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) override;
    // Call it only with the lparam of a creation message.
    void *parametreCreation(std::intptr_t lparam) override;
    void definirDonneeUtilisateur(Fenetre fenetre, void *donnee) override;
    void *donneeUtilisateur(Fenetre fenetre) override;
    void activerEchelleNonCliente(Fenetre fenetre) override;
    void posterQuitter(int code) override;
    void placerFenetre(Fenetre fenetre, Point origine, Taille taille) override;
    void deplacerFenetre(Fenetre fenetre, Point origine, Taille taille, bool repeindre) override;
    Rectangle zoneCliente(Fenetre fenetre) override;
    void definirParent(Fenetre enfant, Fenetre parent) override;
    void donnerFocus(Fenetre fenetre) override;
    // True if the window was already visible, so false on a first show.
    bool montrer(Fenetre fenetre) override;
    // Reads under HKEY_CURRENT_USER; empty if the key or value cannot be read.
    std::optional<ValeurRegistre> lireValeurUtilisateur(std::u16string_view cle, std::u16string_view nom) override;
    void definirBarreTitreSombre(Fenetre fenetre, bool sombre) override;

private:
    static LRESULT CALLBACK procedure(HWND fenetre, UINT message, WPARAM wparam, LPARAM lparam);

    HINSTANCE m_instance;
};

}
