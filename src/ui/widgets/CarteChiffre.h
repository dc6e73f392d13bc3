#pragma once

#include <optional>

#include "ui/widgets/Carte.h"

class QLabel;

// A figure on a card, in one of two shapes:
// - `montant`: the label small and muted, the amount large and bold (shrunk to the card's width rather than
//   clipped), and under it an optional change against a previous period, green when it starts with "+", red
//   otherwise;
// - `compteur`: centred, an icon on its disc, the label on two lines at most, the number in the icon's colour.
// The children are named "icone", "libelle", "valeur" and "evolution". UI thread.
class CarteChiffre final : public Carte
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CarteChiffre)

public:
    enum class Forme { montant, compteur };

    explicit CarteChiffre(Forme forme, QWidget *parent = nullptr);
    ~CarteChiffre() override;

    // Only a counter shows an icon; its colour is also the number's.
    void definirIcone(const QString &icone, const QColor &couleur);
    void definirLibelle(const QString &libelle);
    void definirValeur(const QString &valeur);
    // No change hides its line.
    void definirEvolution(const std::optional<QString> &evolution);

    [[nodiscard]] QLabel *libelle() const;
    [[nodiscard]] QLabel *valeur() const;

private:
    const Forme m_forme;
    QLabel *const m_icone;
    QLabel *const m_libelle;
    QLabel *const m_valeur;
    QLabel *const m_evolution;
};
