// Stub program that only carries the test programs' precompiled header.
int main()
{
    return 0;
}
