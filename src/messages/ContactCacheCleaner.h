#pragma once
// Empties the contact caches: the archive files in the documents folder that the contact
// pages open from without a request. Emptying writes an archive of nothing (an empty root
// map) over a file, which readers take as "not loaded"; files are never deleted.
class ContactCacheCleaner
{
public:
    ContactCacheCleaner() = delete;

    // The teacher's colleagues and the letter index.
    static void clearTeacherContacts();
    // The teacher's classes, their parents and the failed class positions.
    static void clearTeacherGetParentContacts();
    // A parent's teachers and the letter index.
    static void clearParentGetTeacherContacts();
    // The three above, in this order: at logout and at every identity change.
    static void clearContacts();
};
