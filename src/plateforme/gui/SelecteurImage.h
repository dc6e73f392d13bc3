#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <optional>

class QWidget;

// Lets the user pick one picture file of the device. UI thread.
class SelecteurImage : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SelecteurImage)

public:
    explicit SelecteurImage(QObject *parent = nullptr);
    ~SelecteurImage() override;

    // The path of the chosen file, or nothing when the user cancelled. `parent` places the picker over its window.
    virtual QCoro::Task<std::optional<QString>> choisir(QWidget *parent) = 0;
};
