/*
 * Reads the skeleton section of a skinned model from a word stream in a fixed order: bones,
 * attachment points, per-position bone influences, then poses. A private reader holds the stream
 * and the target skeleton. Its helpers log the offending word and return false, so each && chain
 * stops at the first bad word. ImportSkeletonText clears the skeleton both before the read and
 * after a failed one.
 */
#include "render/mesh/skel_import.h"

#include <cstdint>
#include <string>

namespace {

class SkeletonReader {
public:
    SkeletonReader(YMeshTextReader& in, YSkelData& skel) : in_(in), skel_(skel) {}

    bool Read(std::size_t positionGroups) {
        // The first word is either the section tag, and then the name is skipped as well, or it is
        // already the name.
        if (in_.Word() == "sceleton") in_.Word();
        int32_t count = 0;
        if (!Count(count, 9)) return false;
        // Count has already checked the number against the text left, so this size is bounded by
        // the remaining input.
        skel_.bones.resize(static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < skel_.bones.size(); ++i) {
            YBone& bone = skel_.bones[i];
            if (!Int(bone.id) || !Int(bone.parent)) return false;
            // A parent must be an earlier bone: bone 2 with parent 2 or 3 is refused.
            if (bone.parent >= static_cast<int64_t>(i)) return Refuse(std::to_string(bone.parent));
            if (!Vector(bone.offset) || !Quat(bone.rotation)) return false;
        }
        const std::size_t boneCount = skel_.bones.size();

        in_.Word();
        if (!Count(count, 9)) return false;
        skel_.attachments.resize(static_cast<std::size_t>(count));
        for (YSkelAttachment& a : skel_.attachments) {
            YVector offset;
            YQuat q;
            if (!Int(a.id) || !Index(a.bone, boneCount) || !Vector(offset) || !Quat(q)) return false;
            a.local = QuatToMatrix(q, offset);
        }

        // Two words come before the influence lists, which carry no count of their own: one list
        // is read for each mesh position.
        in_.Word();
        in_.Word();
        for (std::size_t g = 0; g < positionGroups; ++g) {
            int32_t c = 0;
            if (!Int(c)) return false;
            if (c == 0) {
                if (boneCount == 0) return Refuse("0");
                skel_.bones[0].influences.push_back({static_cast<int32_t>(g), 1.0f});
                continue;
            }
            // Each influence is two words, bone and weight.
            if (!in_.CouldHold(c, 2)) return Refuse(std::to_string(c));
            for (int32_t k = 0; k < c; ++k) {
                int32_t bone = 0;
                float weight = 0;
                if (!Index(bone, boneCount) || !Real(weight)) return false;
                skel_.bones[bone].influences.push_back({static_cast<int32_t>(g), weight});
            }
        }

        in_.Word();
        // A pose is a word, the frame number and three root values, plus four per bone: 3 bones
        // give 5 + 12 = 17 words.
        if (!Count(count, 5 + 4 * static_cast<int>(boneCount))) return false;
        skel_.poses.resize(static_cast<std::size_t>(count));
        int64_t previous = 0;
        for (YSkelPose& pose : skel_.poses) {
            in_.Word();
            int32_t frame = 0;
            if (!Int(frame)) return false;
            // Frame numbers 10 then 25 give poses of 10 and 15 frames. The difference is taken in
            // 64 bits and refused when it leaves the int32 range.
            const int64_t frames = int64_t(frame) - previous;
            if (frames < INT32_MIN || frames > INT32_MAX) return Refuse(std::to_string(frame));
            pose.frames = static_cast<int32_t>(frames);
            previous = frame;
            if (!Vector(pose.rootOffset)) return false;
            pose.rotations.resize(boneCount);
            for (YQuat& q : pose.rotations)
                if (!Quat(q)) return false;
        }
        return true;
    }

private:
    bool Refuse(const std::string& word) {
        LogErrorToken(in_, word);
        return false;
    }
    bool Int(int32_t& v) { return in_.Int(v) || Refuse(in_.BadWord()); }
    bool Real(float& v) { return in_.Real(v) || Refuse(in_.BadWord()); }
    bool Vector(YVector& v) { return Real(v.x) && Real(v.y) && Real(v.z); }
    bool Quat(YQuat& q) { return Real(q.x) && Real(q.y) && Real(q.z) && Real(q.w); }
    // Every count is checked against the remaining text before anything is sized from it.
    bool Count(int32_t& n, int wordsEach) {
        return Int(n) && (in_.CouldHold(n, wordsEach) || Refuse(std::to_string(n)));
    }
    bool Index(int32_t& v, std::size_t limit) {
        return Int(v) && ((v >= 0 && static_cast<std::size_t>(v) < limit) || Refuse(std::to_string(v)));
    }

    YMeshTextReader& in_;
    YSkelData& skel_;
};

} // namespace

YMeshImportResult ImportSkeletonText(YMeshTextReader& in, std::size_t positionGroups, YSkelData& skel) {
    skel.ClearSkeleton();
    if (SkeletonReader(in, skel).Read(positionGroups)) return YMeshImportResult::Ok;
    skel.ClearSkeleton();
    return YMeshImportResult::Refused;
}
