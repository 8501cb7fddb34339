#pragma once

#include <sys/types.h>

namespace velmora {

// Makes a read-only folder of ours writable while an item is put into it, and gives the folder
// its mode back when it goes: a copy into a folder copied read-only must still get in.
class WritableFolder {
public:
    // `folder` is a handle (O_PATH will do) that stays open while this object lives.
    explicit WritableFolder(int folder) : m_folder(folder) {}
    ~WritableFolder();
    WritableFolder(const WritableFolder&) = delete;
    WritableFolder& operator=(const WritableFolder&) = delete;

    // True when the folder was read-only for its owner, who we are, and is writable now.
    bool Open();

private:
    int m_folder;
    mode_t m_mode = 0;
    bool m_changed = false;
};

}  // namespace velmora
