// Replaces a seam (a global of the program) for the life of the object, then restores it.
#pragma once

template <typename T>
class ScopedSeam {
public:
    ScopedSeam(T& seam, T value) : m_seam(seam), m_saved(seam) { m_seam = value; }
    ~ScopedSeam() { m_seam = m_saved; }
    ScopedSeam(const ScopedSeam&) = delete;
    ScopedSeam& operator=(const ScopedSeam&) = delete;

private:
    T& m_seam;
    T m_saved;
};
