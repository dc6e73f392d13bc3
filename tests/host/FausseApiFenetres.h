/*
 * Simulates the system's window calls: it keeps a table of windows and registered classes, and
 * logs calls for tests to compare. Messages given to envoyer go straight into
 * Win32Window::WindowProcedure, which calls back into this same object for user data, default
 * processing and placement. Creation and destruction send their messages from inside the call, so
 * the code under test re-enters the fake before creerFenetre or detruireFenetre returns. A
 * destroyed window stays in the table, marked as no longer live, so its data can still be read.
 * Settings such as dpi, zone or refuserCreation must be set before the call they influence.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ApiFenetres.h"
#include "Win32Window.h"

// The native window layer as a recording fake that delivers creation and destruction messages like the system.
class FausseApiFenetres final : public hote::ApiFenetres
{
public:
    // Field order matters: creerFenetre fills the first five by aggregate initialisation and
    // leaves the rest at their defaults, so a new window is live, hidden and without user data.
    struct FenetreFausse {
        std::u16string classe;
        std::u16string titre;
        std::uint32_t style = 0;
        hote::Point origine;
        hote::Taille taille;
        void *donnee = nullptr;
        hote::Fenetre parent = 0;
        bool visible = false;
        bool vivante = true;
    };
    // One logged call. The constructor's defaults let a test write just the fields a call uses,
    // while the comparison covers all five, so an unexpected size or flag still fails the test.
    struct Appel {
        Appel(std::string q, hote::Fenetre f = 0, hote::Point o = {}, hote::Taille t = {}, bool d = false)
            : quoi(std::move(q))
            , fenetre(f)
            , origine(o)
            , taille(t)
            , drapeau(d)
        {
        }

        std::string quoi;
        hote::Fenetre fenetre = 0;
        hote::Point origine;
        hote::Taille taille;
        bool drapeau = false;

        bool operator==(const Appel &) const = default;
    };

    std::uint32_t dpi = 96;
    bool refuserCreation = false;
    bool echelleNonClienteDisponible = true;
    // Client area reported for any window, whatever size it was created with or moved to.
    hote::Rectangle zone{ 0, 0, 1350, 780 };
    std::optional<hote::ValeurRegistre> theme;

    // Handles only grow, so begin() is the oldest window and rbegin() the newest.
    std::map<hote::Fenetre, FenetreFausse> fenetres;
    std::vector<std::u16string> classes;
    // Counts attempts, including those refused because the class already exists.
    int enregistrements = 0;
    int desenregistrementsReussis = 0;
    std::vector<hote::Point> pointsMoniteur;
    std::vector<int> quitter;
    std::vector<Appel> appels;
    std::vector<std::pair<hote::Fenetre, std::uint32_t>> parDefaut;
    std::vector<hote::Fenetre> echelleNonCliente;

    std::intptr_t envoyer(
        hote::Fenetre fenetre, std::uint32_t message, std::uintptr_t wparam = 0, std::intptr_t lparam = 0)
    {
        // Runs synchronously: the handler has finished when this returns, and its result is passed
        // back unchanged.
        return hote::Win32Window::WindowProcedure(*this, fenetre, message, wparam, lparam);
    }

    [[nodiscard]] int vivantes() const
    {
        int n = 0;
        for (const auto &[cle, fenetre] : fenetres)
            n += fenetre.vivante ? 1 : 0;
        return n;
    }

    [[nodiscard]] bool classeEnregistree(std::u16string_view nom) const
    {
        for (const auto &classe : classes)
            if (classe == nom)
                return true;
        return false;
    }

    bool enregistrerClasse(std::u16string_view nom) override
    {
        ++enregistrements;
        if (classeEnregistree(nom))
            return false;
        classes.emplace_back(nom);
        return true;
    }

    // Like the system: a class that still has windows stays registered.
    bool desenregistrerClasse(std::u16string_view nom) override
    {
        for (const auto &[cle, fenetre] : fenetres)
            if (fenetre.vivante && fenetre.classe == nom)
                return false;
        for (auto it = classes.begin(); it != classes.end(); ++it)
            if (*it == nom) {
                // The erase invalidates the iterator, so the loop has to end here.
                classes.erase(it);
                ++desenregistrementsReussis;
                return true;
            }
        return false;
    }

    hote::Moniteur moniteurLePlusProche(hote::Point point) override
    {
        pointsMoniteur.push_back(point);
        // The fake does not look at this handle again, since dpiMoniteur ignores its argument.
        return 0x77;
    }

    std::uint32_t dpiMoniteur(hote::Moniteur) override
    {
        return dpi;
    }

    hote::Fenetre creerFenetre(std::u16string_view classe,
        std::u16string_view titre,
        std::uint32_t style,
        hote::Point origine,
        hote::Taille taille,
        void *parametre) override
    {
        // A class must be registered first; otherwise creation fails with 0, the null handle, and
        // no message is sent.
        if (refuserCreation || !classeEnregistree(classe))
            return 0;
        const hote::Fenetre fenetre = m_suivante++;
        // Stored before the message goes out, because the handler may attach user data to the
        // entry during creation. Storing it afterwards would reset donnee to null.
        fenetres[fenetre] = FenetreFausse{ std::u16string(classe), std::u16string(titre), style, origine, taille };
        // The creation parameter travels as lparam itself, where Windows would pass a pointer to a
        // creation structure; parametreCreation is the matching way back. The handler's result is
        // ignored, so it cannot veto the creation.
        envoyer(fenetre, 0x0081 /* creation */, 0, reinterpret_cast<std::intptr_t>(parametre));
        return fenetre;
    }

    bool detruireFenetre(hote::Fenetre fenetre) override
    {
        auto it = fenetres.find(fenetre);
        // An unknown or already destroyed handle is refused, so a second destruction logs and
        // sends nothing.
        if (it == fenetres.end() || !it->second.vivante)
            return false;
        appels.push_back({ "detruire", fenetre });
        envoyer(fenetre, 0x0002 /* destroy */);
        // The window is live during the destroy message and dead by the last one, so a
        // desenregistrerClasse call made from that last message is not blocked by it. The iterator
        // stays valid even if a handler creates windows, because inserting into a std::map moves
        // no entries.
        it->second.vivante = false;
        envoyer(fenetre, 0x0082 /* last message of a window */);
        return true;
    }

    std::intptr_t traitementParDefaut(
        hote::Fenetre fenetre, std::uint32_t message, std::uintptr_t, std::intptr_t) override
    {
        parDefaut.emplace_back(fenetre, message);
        // 1 is the answer that lets a creation go on; other messages get 0.
        return message == 0x0081 ? 1 : 0;
    }

    void *parametreCreation(std::intptr_t lparam) override
    {
        return reinterpret_cast<void *>(lparam);
    }

    void definirDonneeUtilisateur(hote::Fenetre fenetre, void *donnee) override
    {
        // Expects a handle from creerFenetre: an unknown one would gain a blank entry that counts
        // as live.
        fenetres[fenetre].donnee = donnee;
    }

    void *donneeUtilisateur(hote::Fenetre fenetre) override
    {
        auto it = fenetres.find(fenetre);
        return it == fenetres.end() ? nullptr : it->second.donnee;
    }

    void activerEchelleNonCliente(hote::Fenetre fenetre) override
    {
        if (echelleNonClienteDisponible)
            echelleNonCliente.push_back(fenetre);
    }

    void posterQuitter(int code) override
    {
        quitter.push_back(code);
    }

    void placerFenetre(hote::Fenetre fenetre, hote::Point origine, hote::Taille taille) override
    {
        appels.push_back({ "placer", fenetre, origine, taille });
    }

    void deplacerFenetre(hote::Fenetre fenetre, hote::Point origine, hote::Taille taille, bool repeindre) override
    {
        appels.push_back({ "deplacer", fenetre, origine, taille, repeindre });
    }

    hote::Rectangle zoneCliente(hote::Fenetre) override
    {
        return zone;
    }

    void definirParent(hote::Fenetre enfant, hote::Fenetre parent) override
    {
        // Appel has a single window field, so the parent's handle is logged as the x of origine.
        appels.push_back({ "parent", enfant, { int(parent), 0 } });
    }

    void donnerFocus(hote::Fenetre fenetre) override
    {
        appels.push_back({ "focus", fenetre });
    }

    bool montrer(hote::Fenetre fenetre) override
    {
        auto it = fenetres.find(fenetre);
        if (it == fenetres.end() || !it->second.vivante)
            return false;
        // The result is the previous visibility, as with ShowWindow: the first call on a hidden
        // window gives false, the second true.
        const bool avant = it->second.visible;
        it->second.visible = true;
        return avant;
    }

    std::optional<hote::ValeurRegistre> lireValeurUtilisateur(std::u16string_view cle, std::u16string_view nom) override
    {
        // Kept so a test can check which value was asked for; the answer is theme whatever the key
        // and name are.
        cleLue = cle;
        valeurLue = nom;
        return theme;
    }

    void definirBarreTitreSombre(hote::Fenetre fenetre, bool sombre) override
    {
        appels.push_back({ "sombre", fenetre, {}, {}, sombre });
    }

    [[nodiscard]] std::vector<Appel> appelsDe(const std::string &quoi) const
    {
        std::vector<Appel> resultat;
        for (const auto &appel : appels)
            if (appel.quoi == quoi)
                resultat.push_back(appel);
        return resultat;
    }

    std::u16string cleLue;
    std::u16string valeurLue;

private:
    // Starts above 0, which means no window, and is not reused, so a reopened window can be told
    // from its predecessor.
    hote::Fenetre m_suivante = 0x100;
};
