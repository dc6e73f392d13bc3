#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "Valeur.h"

// A node of the small expression tree that where-clauses, join conditions and orders are built from.
// Immutable and cheap to copy; rendering writes SQL with "?" placeholders and collects the values.
class Expression
{
public:
    struct Noeud;

    [[nodiscard]] static Expression colonne(QString table, QString colonne);
    [[nodiscard]] static Expression valeur(ValeurSql valeur);
    [[nodiscard]] static Expression binaire(QString operateur, Expression gauche, Expression droite);
    [[nodiscard]] static Expression fonction(QString nom, std::vector<Expression> arguments);
    [[nodiscard]] static Expression dans(Expression terme, std::vector<ValeurSql> valeurs, bool negation = false);
    [[nodiscard]] static Expression vrai();

    [[nodiscard]] Expression estNul() const;
    [[nodiscard]] Expression nonNul() const;
    [[nodiscard]] Expression comme(QString motif) const; // LIKE
    // Unicode-aware lower case, registered on the connection (SQLite's lower() folds ASCII only).
    [[nodiscard]] Expression minuscules() const;

    void ecrire(QString &sql, std::vector<ValeurSql> &parametres) const;

    friend Expression operator&&(Expression a, Expression b);
    friend Expression operator||(Expression a, Expression b);
    friend Expression operator!(Expression a);

private:
    explicit Expression(std::shared_ptr<const Noeud> noeud);
    std::shared_ptr<const Noeud> m_noeud;
};

enum class Sens { Croissant, Decroissant };

struct Ordre {
    Expression terme;
    Sens sens = Sens::Croissant;
};
