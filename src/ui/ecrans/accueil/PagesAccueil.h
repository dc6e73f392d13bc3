#pragma once

#include <QWidget>
#include <functional>

// Makers of the pages that the home screen's tabs and the "Plus" page show and that later work provides. Each
// empty maker gives a placeholder page named after its screen, except the home dashboard, the statistics and the
// owner's dashboard, which then are the real screens. Every call makes a new page.
struct PagesAccueil {
    using Fabrique = std::function<QWidget *()>;

    // The home dashboard, given the action that selects the products tab.
    std::function<QWidget *(std::function<void()> versProduits)> tableauAccueil;
    Fabrique caisse;
    Fabrique production;
    Fabrique produits;
    // Shown inside a titled page by the "Plus" page.
    Fabrique ventes;
    Fabrique clients;
    // These bring their own title bar.
    Fabrique achats;
    Fabrique categories;
    Fabrique statistiques;
    Fabrique tableauProprietaire;
    Fabrique utilisateurs;
    Fabrique monEntreprise;
    Fabrique profil;
};
