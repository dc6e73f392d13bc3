#pragma once

#include <QWidget>
#include <cstdint>
#include <optional>

class ChampTexte;
class QLabel;

// An amount field: a text field right-aligned, followed by the currency's symbol, that reads what is typed as an
// exact amount in minor units of its currency (never through a floating-point number). An unreadable text gives no
// amount; the screen decides what error line to show.
class ChampMontant final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChampMontant)

public:
    ChampMontant(const QString &cle, const QString &devise, QWidget *parent = nullptr);
    ~ChampMontant() override;

    [[nodiscard]] ChampTexte *champ() const;
    [[nodiscard]] const QString &devise() const;
    // The typed amount in minor units; nothing when empty or unreadable.
    [[nodiscard]] std::optional<std::int64_t> montant() const;

    void definirDevise(const QString &devise);
    void definirMontant(std::optional<std::int64_t> montant);

Q_SIGNALS:
    void montantChange(std::optional<std::int64_t> montant);

private:
    ChampTexte *const m_champ;
    QLabel *const m_symbole;
    QString m_devise;
};
