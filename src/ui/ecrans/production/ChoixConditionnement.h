#pragma once

#include <QWidget>
#include <optional>
#include <vector>

#include "donnees/base/tables/ConditionnementsTable.h"

class LibelleChamp;
class QComboBox;

// A labelled drop-down of an article's packagings by name. It shows the chosen id when one listed packaging has it,
// else no choice; the chosen id stays as given until the user picks an entry. UI thread.
class ChoixConditionnement final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChoixConditionnement)

public:
    ChoixConditionnement(const QString &cle, QWidget *parent = nullptr);
    ~ChoixConditionnement() override;

    void definirLibelle(const QString &libelle);
    void definirConditionnements(std::vector<Conditionnement> conditionnements, std::optional<QString> choisi);
    [[nodiscard]] const std::vector<Conditionnement> &conditionnements() const;
    [[nodiscard]] const std::optional<QString> &choisi() const;
    [[nodiscard]] QComboBox *liste() const;

Q_SIGNALS:
    void choisiChange(const std::optional<QString> &id);

private:
    LibelleChamp *const m_libelle;
    QComboBox *const m_liste;
    std::vector<Conditionnement> m_conditionnements;
    std::optional<QString> m_choisi;
    bool m_remplissage = false;
};
