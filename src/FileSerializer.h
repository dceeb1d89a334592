#pragma once

#include "UserPrefs.h"

#include <optional>

class PrivateStorage;

// Keeps the one preferences record in "dovrel.upf" of the private storage.
class FileSerializer
{
public:
    static constexpr char FileName[] = "dovrel.upf";

    explicit FileSerializer(PrivateStorage &storage);

    // Replaces the file whole; the previous record stays when this fails.
    bool writeObjectToFile(const UserPrefs &record);
    // Nothing when there is no file or it does not hold a record.
    std::optional<UserPrefs> readObjectFromFile() const;
    // At start-up: removes what writes that were cut short left beside the
    // file, and closes the file and its folder to everyone else.
    void tidyUp();

private:
    PrivateStorage &m_storage;
};
