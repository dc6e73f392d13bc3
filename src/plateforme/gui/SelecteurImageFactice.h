#pragma once

#include <QList>

#include "plateforme/gui/SelecteurImage.h"

// Answers the path it was given (nothing: a cancelled pick) and counts the picks.
class SelecteurImageFactice final : public SelecteurImage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SelecteurImageFactice)

public:
    explicit SelecteurImageFactice(QObject *parent = nullptr);
    ~SelecteurImageFactice() override;

    void definirReponse(std::optional<QString> chemin);
    [[nodiscard]] int choix() const;

    QCoro::Task<std::optional<QString>> choisir(QWidget *parent) override;

private:
    std::optional<QString> m_reponse;
    int m_choix = 0;
};
