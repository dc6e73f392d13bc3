#pragma once

#include "plateforme/gui/SelecteurImage.h"

// The system's file dialog, opened window-modal without a nested event loop, filtered on picture files.
class SelecteurImageFichier final : public SelecteurImage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SelecteurImageFichier)

public:
    explicit SelecteurImageFichier(QObject *parent = nullptr);
    ~SelecteurImageFichier() override;

    QCoro::Task<std::optional<QString>> choisir(QWidget *parent) override;
};
