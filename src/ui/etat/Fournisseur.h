#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

#include "ui/etat/SignalChangement.h"

// The kinds of shared state a screen reads. All live on the UI thread.

// A value anyone may replace; readers follow it through its change signal.
template <typename T> class FournisseurMutable : public SignalChangement
{
public:
    explicit FournisseurMutable(T initiale, QObject *parent = nullptr)
        : SignalChangement(parent)
        , m_valeur(std::move(initiale))
    {
    }

    [[nodiscard]] const T &valeur() const
    {
        return m_valeur;
    }

    void definir(T valeur)
    {
        m_valeur = std::move(valeur);
        Q_EMIT change();
    }

private:
    T m_valeur;
};

// A value that follows a source (a live query, a monitor): loading, then its latest value or its latest error.
template <typename T> class FournisseurVivant : public SignalChangement
{
public:
    struct Chargement {
    };
    struct Erreur {
        std::exception_ptr erreur;
    };
    using Etat = std::variant<Chargement, T, Erreur>;

    explicit FournisseurVivant(QObject *parent = nullptr)
        : SignalChangement(parent)
    {
    }

    [[nodiscard]] const Etat &etat() const
    {
        return m_etat;
    }
    [[nodiscard]] bool enChargement() const
    {
        return std::holds_alternative<Chargement>(m_etat);
    }
    [[nodiscard]] bool enErreur() const
    {
        return std::holds_alternative<Erreur>(m_etat);
    }
    // The value, or none while loading or failed.
    [[nodiscard]] std::optional<T> valeur() const
    {
        if (const T *v = std::get_if<T>(&m_etat))
            return *v;
        return std::nullopt;
    }
    [[nodiscard]] T valeurOu(T defaut) const
    {
        if (const T *v = std::get_if<T>(&m_etat))
            return *v;
        return defaut;
    }

    void publier(T valeur)
    {
        m_etat = std::move(valeur);
        Q_EMIT change();
    }
    void echouer(std::exception_ptr erreur)
    {
        m_etat = Erreur{ std::move(erreur) };
        Q_EMIT change();
    }
    void recharger()
    {
        m_etat = Chargement{};
        Q_EMIT change();
    }

private:
    Etat m_etat = Chargement{};
};
