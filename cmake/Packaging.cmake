# Packages: a .deb on Linux, a zip on Windows.
