/*
 * Shows a file dialog, suspends the coroutine until its finished signal, then returns the first
 * selected path or nothing.
 */
#include "plateforme/gui/SelecteurImageFichier.h"

#include <QFileDialog>
#include <QPointer>
#include <QStandardPaths>

#include <QCoro/QCoroSignal>

SelecteurImageFichier::SelecteurImageFichier(QObject *parent)
    : SelecteurImage(parent)
{
}

SelecteurImageFichier::~SelecteurImageFichier() = default;

QCoro::Task<std::optional<QString>> SelecteurImageFichier::choisir(QWidget *parent)
{
    // The parent owns the dialog and may delete it during the wait; the guarded pointer then reads
    // null and no path is taken.
    QPointer<QFileDialog> dialogue = new QFileDialog(parent,
        QString(),
        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
        QStringLiteral("Images (*.png *.jpg *.jpeg *.webp *.PNG *.JPG *.JPEG *.WEBP)"));
    dialogue->setFileMode(QFileDialog::ExistingFile);
    dialogue->setAcceptMode(QFileDialog::AcceptOpen);
    dialogue->open();
    co_await qCoro(dialogue.data(), &QFileDialog::finished);
    std::optional<QString> chemin;
    if (dialogue) {
        const QStringList choisis = dialogue->selectedFiles();
        // The selection alone does not prove a choice, so result() must say Accepted.
        if (dialogue->result() == QDialog::Accepted && !choisis.isEmpty())
            chemin = choisis.first();
        dialogue->deleteLater();
    }
    co_return chemin;
}
