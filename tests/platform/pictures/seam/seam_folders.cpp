#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

#include "seam_files.h"

namespace fendra::testing {

std::string FreshSeamFolder()
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("fendra_seam_" + std::to_string(random()));
        if (std::filesystem::create_directory(folder))
            return folder.string();
    }
    throw std::runtime_error("cannot make a folder for the test");
}

void WriteBytes(const std::string& path, const plain::Bytes& bytes)
{
    std::ofstream file(std::filesystem::u8path(path), std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

} // namespace fendra::testing
