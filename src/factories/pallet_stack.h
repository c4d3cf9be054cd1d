#pragma once

class Pallette;
class ProductContainer;
class ProductDefinition;
class ProductItem;

/// The pallet stack beside a factory: a container of pallet products, the last one being loaded.
class PalletStack {
public:
    /// Products per pallet when a stock is rebuilt from its count.
    static constexpr int kRebuiltPerPallet = 6;

    /// The top pallet; none for an empty stack or a top product that is no pallet.
    static Pallette* Top(ProductContainer& stack);
    /// Creates an empty pallet of `definition` under the stack and puts it on top; none when the
    /// definition makes no pallet.
    static Pallette* AddEmpty(ProductContainer& stack, ProductDefinition& definition);
    /// The pallet the next product goes onto: the top one, or a new empty one on top when there is none
    /// (pallets taken without telling) or the top one holds its `barrelCapacity`. `replacedFull` tells
    /// which of the two made it.
    static Pallette* ForNext(ProductContainer& stack, ProductDefinition& definition, bool& replacedFull);
    /// Whether another product has a place: the top pallet has room, or the stack takes another pallet.
    static bool HasRoom(ProductContainer& stack);
    /// One empty pallet, then `count` products of `product`, a new pallet before every seventh.
    static void Rebuild(ProductContainer& stack, ProductDefinition& pallet, ProductDefinition& product,
                        int count);
    /// Puts `item` onto the pallet's load; destroys it when the pallet has no load container.
    static void Load(Pallette& pallette, ProductItem& item);
    /// A loaded pallet is being taken: when it is the only one, an empty one takes its place.
    static void ReplaceIfLast(ProductContainer& stack, ProductDefinition* definition);
};
