#include "platform/system/linux_system.h"

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QScreen>
#include <QStringList>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <string_view>

#include "platform/base/error.h"

namespace fendra {

namespace {

constexpr std::uint32_t OFN_FILEMUSTEXIST = 0x1000;

// A pattern such as "*.bmp" matching any case of its letters ("*.[bB][mM][pP]"): names copied from
// other systems often come in capitals.
QString AnyCase(const QString& pattern)
{
    QString out;
    for (const QChar c : pattern) {
        if (c.isLetter() && c.toLower() != c.toUpper())
            out += QStringLiteral("[%1%2]").arg(c.toLower(), c.toUpper());
        else
            out += c;
    }
    return out;
}

// The filter list: description and pattern pairs, each text ended by a NUL, the list by a second NUL.
// Each pair becomes one of Qt's name filters, "description (pattern pattern ...)".
QStringList NameFilters(std::string_view filter)
{
    QStringList texts;
    std::size_t at = 0;
    while (at < filter.size() && filter[at] != '\0') {
        const std::size_t end = std::min(filter.find('\0', at), filter.size());
        texts << QString::fromUtf8(filter.substr(at, end - at));
        at = end + 1;
    }
    QStringList filters;
    for (qsizetype i = 0; i + 1 < texts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : texts[i + 1].split(u';', Qt::SkipEmptyParts))
            patterns << AnyCase(pattern.trimmed());
        filters << texts[i] + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return filters;
}

QWidget* OwnerWidget(Hwnd owner)
{
    if (owner == 0)
        return nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (static_cast<Hwnd>(widget->internalWinId()) == owner)
            return widget;
    return nullptr;
}

} // namespace

// Qt's own file dialog, never a desktop portal: it looks the same everywhere and works on any X
// server. Without an initial folder it opens in the current folder.
std::int32_t LinuxSystem::GetOpenFileNameA(OPENFILENAME& request)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        Fail("GetOpenFileNameA", "the window system is not up");
    QFileDialog dialog(OwnerWidget(request.hwndOwner), QString::fromUtf8(request.lpstrTitle));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The description already names the file types; the patterns need not be shown twice.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Without the must-exist option the name of a file that does not exist is accepted as typed.
    dialog.setFileMode((request.Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    const QStringList filters = NameFilters(request.lpstrFilter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const auto index = static_cast<qsizetype>(request.nFilterIndex);
        dialog.selectNameFilter(filters.value(index >= 1 && index <= filters.size() ? index - 1 : 0));
    }
    if (request.lpstrInitialDir)
        dialog.setDirectory(QString::fromUtf8(request.lpstrInitialDir));
    dialog.setWindowModality(dialog.parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    // The size, type and date columns fit what they show, and the name takes the rest of a window a
    // little larger than Qt's default, within the screen.
    if (auto* details = dialog.findChild<QTreeView*>()) {
        details->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        details->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    QSize size = dialog.sizeHint().expandedTo(QSize(760, 460));
    if (const QScreen* screen = dialog.screen())
        size = size.boundedTo(screen->availableSize());
    dialog.resize(size);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return 0;

    const std::string path = dialog.selectedFiles().first().toStdString();
    // The path and its closing NUL must fit the caller's buffer; a longer one is refused like a cancel.
    if (path.empty() || path.size() + 1 > request.nMaxFile)
        return 0;
    request.lpstrFile.assign(request.nMaxFile, '\0');
    std::copy(path.begin(), path.end(), request.lpstrFile.begin());
    const std::size_t slash = path.rfind('/');
    const std::size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    request.nFileOffset = static_cast<std::uint16_t>(nameAt);
    request.nFileExtension =
        static_cast<std::uint16_t>(dot != std::string::npos && dot > nameAt ? dot + 1 : path.size());
    const std::string title = path.substr(nameAt);
    request.lpstrFileTitle.assign(request.nMaxFileTitle, '\0');
    if (title.size() + 1 <= request.nMaxFileTitle)
        std::copy(title.begin(), title.end(), request.lpstrFileTitle.begin());
    return 1;
}

} // namespace fendra
